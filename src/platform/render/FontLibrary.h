#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/SdlHandles.h"

namespace Platform {

// The game's one typeface, found through fontconfig (DejaVu Sans Bold, the flat bold look),
// unless the settings name a font file. Opened fonts are kept per pixel size and outline
// width; SDL_ttf flushes its glyph cache whenever a font's outline changes, so each
// outline width gets a font object of its own.
class FontLibrary {
public:
    static FontLibrary& Instance();

    // A font file to use instead of the fontconfig match; an empty path restores the match.
    void SetFontPath(std::filesystem::path path);
    // The file in use, or an empty path when none could be found (logged once).
    const std::filesystem::path& FontPath();

    // nullptr (logged once) when the font cannot be opened.
    TTF_Font* Font(int pixelSize, int outline = 0);

    // Width and height in pixels of one line of UTF-8 text; (0, 0) without a font.
    std::pair<int, int> Measure(std::string_view text, int pixelSize);

    void Clear();

private:
    FontLibrary();
    std::filesystem::path overridePath_;
    std::filesystem::path path_;
    bool resolved_ = false;
    std::map<std::pair<int, int>, FontPtr> fonts_;
    std::string scratch_;
};

}  // namespace Platform

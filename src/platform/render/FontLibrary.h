#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/SdlHandles.h"

namespace Platform {

// The game's typeface, found through fontconfig (DejaVu Sans Bold, the flat bold look), unless the
// settings name a font file; then a chain of fallback faces for the characters it lacks (other
// scripts, emoji), each found through fontconfig the first time such a character is drawn. Opened
// fonts are kept per face, pixel size and outline width; SDL_ttf flushes its glyph cache whenever
// a font's outline changes, so each outline width gets a font object of its own.
class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();

    // Face 0 is the main typeface; a fallback is 1, 2, ... in the order they were found.
    static constexpr int kMainFace = 0;
    static constexpr int kNoFace = -1;

    // Starts reading the system's font configuration on a thread of its own (its ~80 files take
    // 4-8 ms), so the first text of a start waits for what is left of it. Only this object ever
    // touches the configuration, and only after the read is done.
    void StartLoading();

    // A font file to use instead of the fontconfig match; an empty path restores the match.
    void SetFontPath(std::filesystem::path path);
    // The file in use, or an empty path when none could be found (logged once).
    const std::filesystem::path& FontPath();

    // nullptr (logged once) when the font cannot be opened.
    TTF_Font* Font(int pixelSize, int outline = 0, int face = kMainFace);

    // The face that draws this character: the main one when it has it, else the first fallback
    // that does, or kNoFace.
    int FaceFor(char32_t character);
    // Whether a face's glyphs are fixed-size pictures (colour emoji) to be scaled to the line.
    bool IsBitmapFace(int face);
    // True when every character of the UTF-8 text has a face (invisible joiners and variation
    // selectors need none; they are not drawn).
    bool CanDraw(std::string_view text);
    // True when some character needs a fallback face (or has none).
    bool NeedsFallback(std::string_view text);

    // Width and height in pixels of the UTF-8 text (lines at '\n'); (0, 0) without a font.
    // Remembered per text and size: labels show the same few texts (counts, timers) over and over.
    std::pair<int, int> Measure(std::string_view text, int pixelSize);

    void Clear();

    // The characters of UTF-8 text (a broken sequence reads as U+FFFD).
    static std::vector<char32_t> Decode(std::string_view text);
    // Characters that take no glyph: zero-width spaces and joiners, variation selectors.
    static bool IsInvisible(char32_t character);

private:
    FontLibrary();
    std::filesystem::path FaceFile(int face);
    // A font file read whole, once: fonts opened from memory load their glyphs without the
    // thousands of seeks and reads a start's texts cost through the file. Empty when the file is
    // too large for that or cannot be read (the font is then opened from the file).
    const std::string& FileBytes(const std::filesystem::path& path);
    std::pair<int, int> MeasureNow(std::string_view text, int pixelSize);
    void* Config();

    struct FcConfigDeleter {
        void operator()(void* config) const;
    };

    std::filesystem::path overridePath_;
    std::filesystem::path path_;
    bool resolved_ = false;
    std::unique_ptr<void, FcConfigDeleter> config_;
    std::future<void*> loading_;                    // StartLoading's read, taken by Config()
    std::vector<std::filesystem::path> fallbacks_;  // face i + 1
    std::vector<bool> bitmapFallbacks_;
    std::unordered_map<char32_t, int> faceOf_;
    std::map<std::filesystem::path, std::string> files_;  // outlives the fonts opened from it
    std::map<std::tuple<int, int, int>, FontPtr> fonts_;
    std::string scratch_;
    // Sizes by "<pixel size> <text>"; emptied by Clear (another font) and when it grows past a bound.
    std::unordered_map<std::string, std::pair<int, int>> measured_;
    std::string measureKey_;
};

}  // namespace Platform

#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform {
namespace {

#ifdef __EMSCRIPTEN__

// A web page has no font configuration: the fonts travel with the page in one folder, named as
// their families are ("DejaVu Sans:style=Bold" is DejaVuSans-Bold.ttf).
std::filesystem::path MatchFont(const char* pattern) {
    std::string family(pattern);
    bool bold = false;
    if (const auto colon = family.find(':'); colon != std::string::npos) {
        bold = family.find("Bold", colon) != std::string::npos;
        family.erase(colon);
    }
    std::erase(family, ' ');
    std::filesystem::path file = std::filesystem::path("/fonts") / (family + (bold ? "-Bold" : "") + ".ttf");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

#else

std::filesystem::path MatchFont(const char* pattern) {
    std::filesystem::path result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return result;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (pat != nullptr) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                result = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return result;
}

#endif

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("Text rendering unavailable: {}", TTF_GetError());
    }
}

void FontLibrary::SetFontPath(std::filesystem::path path) {
    overridePath_ = std::move(path);
    Clear();
}

void FontLibrary::Clear() {
    fonts_.clear();
    resolved_ = false;
    path_.clear();
}

const std::filesystem::path& FontLibrary::FontPath() {
    if (!resolved_) {
        resolved_ = true;
        if (!overridePath_.empty()) {
            path_ = overridePath_;
        } else {
            path_ = MatchFont("DejaVu Sans:style=Bold");
            if (path_.empty()) {
                path_ = MatchFont("DejaVu Sans");
            }
        }
        if (path_.empty()) {
            Log::WarnOnce("font:none", "No font found for labels; text is not drawn");
        }
    }
    return path_;
}

TTF_Font* FontLibrary::Font(int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    const auto& path = FontPath();
    FontPtr font;
    if (!path.empty() && TTF_WasInit() != 0) {
        font.reset(TTF_OpenFont(path.c_str(), pixelSize));
        if (font == nullptr) {
            Log::WarnOnce("font:" + path.string(),
                          "Font \"" + path.string() + "\" cannot be opened: " + TTF_GetError());
        } else if (outline > 0) {
            TTF_SetFontOutline(font.get(), outline);
        }
    }
    TTF_Font* raw = font.get();
    // A failed open is remembered too, so the file is not retried every frame.
    fonts_.emplace(key, std::move(font));
    return raw;
}

std::pair<int, int> FontLibrary::Measure(std::string_view text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) {
        return {0, 0};
    }
    // Lines break at '\n' only, as the text cache renders them.
    int width = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        scratch_.assign(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        int w = 0;
        int h = 0;
        if (!scratch_.empty() && TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0) {
            width = std::max(width, w);
        }
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    const int height =
        lines == 1 ? TTF_FontHeight(font) : TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {width, height};
}

}  // namespace Platform

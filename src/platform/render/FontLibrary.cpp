/*
 * Finds the font files that text needs, opens them through SDL_ttf and measures text with them.
 * Font turns a face number into a file through FaceFile, has small files loaded into files_, and
 * keeps the opened font in fonts_. FaceFor picks the face for a character and extends the fallback
 * list through fontconfig, while Measure remembers sizes and leaves the work to MeasureNow. These
 * caches depend on the chosen typeface, so a change of path empties them together through Clear.
 * StartLoading may read the fontconfig data ahead on a thread, and Config collects it.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/render/RunText.h"

namespace Platform {
namespace {

#ifdef __EMSCRIPTEN__

// A web page has no font configuration: the fonts travel with the page in one folder, named as
// their families are ("DejaVu Sans:style=Bold" is DejaVuSans-Bold.ttf). No fallback faces there.
using FcConfig = void;

FcConfig* LoadConfig() {
    return nullptr;
}

std::filesystem::path MatchFont(FcConfig*, const char* pattern) {
    std::string family(pattern);
    bool bold = false;
    if (const auto colon = family.find(':'); colon != std::string::npos) {
        // The style counts only after the colon, so a family whose own name contains Bold stays
        // regular.
        bold = family.find("Bold", colon) != std::string::npos;
        family.erase(colon);
    }
    std::erase(family, ' ');
    std::filesystem::path file = std::filesystem::path("/fonts") / (family + (bold ? "-Bold" : "") + ".ttf");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

std::filesystem::path FontWith(FcConfig*, char32_t) {
    return {};
}

#else

FcConfig* LoadConfig() {
    return FcInitLoadConfigAndFonts();
}

std::filesystem::path MatchFont(FcConfig* config, const char* pattern) {
    std::filesystem::path result;
    if (config == nullptr) {
        return result;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (pat != nullptr) {
        // fontconfig wants both substitutions done before a match: the first applies the
        // configuration's rules, the second fills in what the pattern leaves open.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &res);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The string belongs to match, so it is copied into the path before the pattern is
                // destroyed.
                result = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    return result;
}

// The best installed font (bold sans first) that has the character, or an empty path.
std::filesystem::path FontWith(FcConfig* config, char32_t character) {
    std::filesystem::path result;
    if (config == nullptr) {
        return result;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:weight=bold"));
    FcCharSet* wanted = FcCharSetCreate();
    if (pat == nullptr || wanted == nullptr) {
        if (pat != nullptr) {
            FcPatternDestroy(pat);
        }
        if (wanted != nullptr) {
            FcCharSetDestroy(wanted);
        }
        return result;
    }
    // The character set makes the sort favour fonts that cover the character, but each candidate
    // is still checked below.
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pat, FC_CHARSET, wanted);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // The sorted list, not the single match: the match may be a font of the right family that
    // lacks the character.
    if (FcFontSet* sorted = FcFontSort(config, pat, FcFalse, nullptr, &res)) {
        // The list runs from best to worst, so the first font with both the character and a file
        // name ends the loop.
        for (int i = 0; i < sorted->nfont && result.empty(); ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                FcCharSetHasChar(has, character) &&
                FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                result = reinterpret_cast<const char*>(file);
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pat);
    return result;
}

#endif

}  // namespace

void FontLibrary::FcConfigDeleter::operator()([[maybe_unused]] void* config) const {
#ifndef __EMSCRIPTEN__
    FcConfigDestroy(static_cast<FcConfig*>(config));
#endif
}

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    // A failure here is not fatal: Font sees that SDL_ttf is not running and returns nullptr, and
    // texts then measure (0, 0).
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("Text rendering unavailable: {}", TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    if (loading_.valid()) {
        config_.reset(loading_.get());  // a read still running finishes, and its result is freed
    }
}

void FontLibrary::StartLoading() {
#ifndef __EMSCRIPTEN__
    // Does nothing while the configuration is held or a read is pending; assigning over the future
    // of a running read would block until it ended.
    if (config_ == nullptr && !loading_.valid()) {
        loading_ = std::async(std::launch::async, [] { return static_cast<void*>(LoadConfig()); });
    }
#endif
}

void* FontLibrary::Config() {
    // get() waits for a running read and leaves the future invalid, so the result is taken once
    // and config_ owns it from then on. Without an earlier StartLoading the read happens here, on
    // the caller's thread.
    if (config_ == nullptr) {
        config_.reset(loading_.valid() ? loading_.get() : LoadConfig());
    }
    return config_.get();
}

void FontLibrary::SetFontPath(std::filesystem::path path) {
    overridePath_ = std::move(path);
    Clear();
}

const std::string& FontLibrary::FileBytes(const std::filesystem::path& path) {
    // Colour emoji faces are megabytes, of which a run draws a few glyphs: those stay on disk.
    constexpr std::uintmax_t kMaxInMemory = 4u << 20;
    auto it = files_.find(path);
    if (it == files_.end()) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        std::string bytes;
        // Font takes an empty string as the sign to open the file by path. The limit is 4 *
        // 1048576 = 4194304 bytes, and a file of exactly that size still goes into memory.
        if (!ec && size > 0 && size <= kMaxInMemory) {
            std::ifstream in(path, std::ios::binary);
            bytes.resize(static_cast<std::size_t>(size));
            if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
                bytes.clear();
            }
        }
        // Map nodes do not move, so fonts reading from these bytes stay valid as more files are
        // added.
        it = files_.emplace(path, std::move(bytes)).first;
    }
    return it->second;
}

void FontLibrary::Clear() {
    // Fonts go before files_, since those opened from memory still read its bytes. Pointers that
    // Font returned earlier are invalid from here on; overridePath_ and the fontconfig data stay.
    fonts_.clear();
    files_.clear();
    measured_.clear();
    resolved_ = false;
    path_.clear();
    fallbacks_.clear();
    bitmapFallbacks_.clear();
    faceOf_.clear();
}

const std::filesystem::path& FontLibrary::FontPath() {
    if (!resolved_) {
        // Set before the search, so a failed one is not repeated until Clear.
        resolved_ = true;
        if (!overridePath_.empty()) {
            path_ = overridePath_;
        } else {
            auto* config = static_cast<FcConfig*>(Config());
            path_ = MatchFont(config, "DejaVu Sans:style=Bold");
            if (path_.empty()) {
                path_ = MatchFont(config, "DejaVu Sans");
            }
        }
        if (path_.empty()) {
            Log::WarnOnce("font:none", "No font found for labels; text is not drawn");
        }
    }
    return path_;
}

std::filesystem::path FontLibrary::FaceFile(int face) {
    if (face == kMainFace) {
        return FontPath();
    }
    // Fallbacks count from 1: face 2 is fallbacks_[1]. kNoFace would wrap to a huge index, but the
    // face > 0 test rejects it.
    const auto index = static_cast<std::size_t>(face - 1);
    return face > 0 && index < fallbacks_.size() ? fallbacks_[index] : std::filesystem::path{};
}

TTF_Font* FontLibrary::Font(int pixelSize, int outline, int face) {
    // Clamped before the key is built, so sizes 600 and 512 share the one font of 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    const auto key = std::make_tuple(face, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    const std::filesystem::path path = FaceFile(face);
    FontPtr font;
    if (!path.empty() && TTF_WasInit() != 0) {
        const std::string& bytes = FileBytes(path);
        // The 1 lets SDL_ttf close the stream along with the font, but the stream only points at
        // the bytes, which must stay in files_ as long as the font lives.
        font.reset(bytes.empty()
                       ? TTF_OpenFont(path.c_str(), pixelSize)
                       : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                                        pixelSize));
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

bool FontLibrary::IsInvisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           c == 0x2060 || c == 0xFEFF;
}

int FontLibrary::FaceFor(char32_t c) {
    // Probed at a middle size: whether a face has a glyph does not depend on the size.
    constexpr int kProbeSize = 32;
    // Characters the main face has never reach faceOf_, which holds only those it could not
    // supply.
    if (TTF_Font* main = Font(kProbeSize); main != nullptr && TTF_GlyphIsProvided32(main, c) != 0) {
        return kMainFace;
    }
    if (auto it = faceOf_.find(c); it != faceOf_.end()) {
        return it->second;
    }
    int face = kNoFace;
    // A face already in the chain first, then a new one from fontconfig.
    for (std::size_t i = 0; i < fallbacks_.size() && face == kNoFace; ++i) {
        TTF_Font* font = Font(kProbeSize, 0, static_cast<int>(i + 1));
        if (font != nullptr && TTF_GlyphIsProvided32(font, c) != 0) {
            face = static_cast<int>(i + 1);
        }
    }
    if (face == kNoFace && overridePath_.empty()) {
        const std::filesystem::path file = FontWith(static_cast<FcConfig*>(Config()), c);
        if (!file.empty() && std::find(fallbacks_.begin(), fallbacks_.end(), file) == fallbacks_.end()) {
            // Listed before Font is called, because FaceFile looks the new number up here. The
            // file keeps its place even if the character turns out to be missing, so face numbers
            // stay fixed until Clear.
            fallbacks_.push_back(file);
            const int added = static_cast<int>(fallbacks_.size());
            TTF_Font* font = Font(kProbeSize, 0, added);
            // A face of fixed-size pictures (colour emoji) has one height whatever size is asked.
            TTF_Font* half = Font(kProbeSize / 2, 0, added);
            // Pushed in step with fallbacks_, as both are indexed by face - 1.
            bitmapFallbacks_.push_back(font != nullptr && half != nullptr &&
                                       TTF_FontHeight(font) == TTF_FontHeight(half));
            if (font != nullptr && TTF_GlyphIsProvided32(font, c) != 0) {
                face = added;
            }
        }
    }
    // kNoFace is remembered too, so fontconfig is not searched again for a character no font has.
    faceOf_.emplace(c, face);
    return face;
}

bool FontLibrary::IsBitmapFace(int face) {
    const auto index = static_cast<std::size_t>(face - 1);
    return face > 0 && index < bitmapFallbacks_.size() && bitmapFallbacks_[index];
}

std::vector<char32_t> FontLibrary::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, costs one
        // U+FFFD and one byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask
        // 0x1F, so the lead gives 3; then (3 << 6) | 0x29 is 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : 0xFFFD);
        // After a broken sequence only the lead is skipped: E2 41 42 reads as U+FFFD, A, B, and no
        // good character is swallowed.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

bool FontLibrary::CanDraw(std::string_view text) {
    for (char32_t c : Decode(text)) {
        if (c != '\n' && !IsInvisible(c) && FaceFor(c) == kNoFace) {
            return false;
        }
    }
    return true;
}

bool FontLibrary::NeedsFallback(std::string_view text) {
    // Plain ASCII never does (the main face has it all): the common case stays cheap.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    for (char32_t c : Decode(text)) {
        // Invisible characters count although they need no face, so MeasureNow hands such text to
        // RunText.
        if (c != '\n' && (IsInvisible(c) || FaceFor(c) != kMainFace)) {
            return true;
        }
    }
    return false;
}

std::pair<int, int> FontLibrary::Measure(std::string_view text, int pixelSize) {
    // Enough for every text a screen shows; a flood of distinct texts just starts over.
    constexpr std::size_t kMaxMeasured = 2048;
    // The size leads and a space ends it, so no two pairs share a key: size 2 with "4 x" gives "2
    // 4 x", size 24 with "x" gives "24 x".
    measureKey_ = std::to_string(pixelSize);
    measureKey_ += ' ';
    measureKey_ += text;
    if (auto it = measured_.find(measureKey_); it != measured_.end()) {
        return it->second;
    }
    const std::pair<int, int> size = MeasureNow(text, pixelSize);
    if (measured_.size() >= kMaxMeasured) {
        measured_.clear();
    }
    measured_.emplace(measureKey_, size);
    return size;
}

std::pair<int, int> FontLibrary::MeasureNow(std::string_view text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) {
        return {0, 0};
    }
    if (NeedsFallback(text)) {
        return RunText::Measure(text, pixelSize);
    }
    // Lines break at '\n' only, as the text cache renders them.
    int width = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // SDL_ttf wants a null-terminated string, which a slice of the view is not.
        scratch_.assign(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        int w = 0;
        int h = 0;
        if (!scratch_.empty() && TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0) {
            width = std::max(width, w);
        }
        // Empty lines count as well: a text ending in a line break is one line taller, and an
        // empty text is one line high with width 0.
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // One line takes the full font height and each further one adds the line skip: three lines at
    // height 30 and skip 32 make 30 + 2 * 32 = 94.
    const int height =
        lines == 1 ? TTF_FontHeight(font) : TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {width, height};
}

}  // namespace Platform

/*
 * Draws text into textures and hands them out by text and style. A request goes first to the map
 * in memory, then to the raster folder on disk, and only then to SDL_ttf; both slower paths end in
 * Insert, which makes the texture the newest slot. The list holds the slots in order of last use
 * and the map points into it, so the two must change together. NextFrame has to be called between
 * frames, as slots used in the current frame are never evicted.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RasterFolder.h"
#include "platform/render/RunText.h"
#include "platform/render/SurfaceOps.h"

namespace Platform {
namespace {

// The lowest byte is alpha: 0x1B1E2EFF gives r 0x1B, g 0x1E, b 0x2E, a 0xFF.
SDL_Color ToSdl(std::uint32_t rgba) {
    return SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                     static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)};
}

// The alignment is a setting of the font object, not of the call, so it is set again before each
// render. The wrap width of 0 makes SDL_ttf break lines at newlines only.
SurfacePtr RenderLines(TTF_Font* font, const std::string& text, std::uint32_t rgba, int align) {
    TTF_SetFontWrappedAlign(font, align < 0
                                      ? TTF_WRAPPED_ALIGN_LEFT
                                      : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    // Opaque colour here; the alpha is applied to the composed picture.
    SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ToSdl(rgba | 0xFFu), 0));
    return SurfaceOps::ToArgb(std::move(s));
}

// A start's screens show a few dozen texts; the counters and timers that change during play are
// not worth a file each.
constexpr std::size_t kKeptPerProcess = 48;

const RasterFolder& TextRasters() {
    static const RasterFolder folder("text-rasters", 256, false);
    return folder;
}

// The trailing space keeps the next field of the key apart from the patch number.
std::string Version(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + " ";
}

// Everything a text's picture depends on (see the class comment); empty when the font file
// cannot be looked at.
std::string DiskKey(const std::string& text, const TextStyle& style, const std::filesystem::path& font) {
    // One error code serves both queries: when the size cannot be read, the time is not asked for,
    // so the first error survives to the check below.
    std::error_code ec;
    const auto length = std::filesystem::file_size(font, ec);
    const auto changed = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(font, ec);
    if (font.empty() || ec) {
        return {};
    }
    // In nanoseconds as a 64-bit count: the web's standard library counts file times in 128 bits.
    const auto changedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch());
    std::string key = font.string() + " " + std::to_string(length) + " " +
                      std::to_string(static_cast<long long>(changedNs.count())) + "\n";
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    const SDL_version* ttf = TTF_Linked_Version();
    int major = 0, minor = 0, patch = 0;
    key += "v1 SDL " + Version(sdl.major, sdl.minor, sdl.patch) + "SDL_ttf " +
           Version(ttf->major, ttf->minor, ttf->patch);
    TTF_GetFreeTypeVersion(&major, &minor, &patch);
    key += "FreeType " + Version(major, minor, patch);
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    key += "HarfBuzz " + Version(major, minor, patch) + "\n";
    key += std::to_string(style.pixelSize) + " " + std::to_string(style.color) + " " +
           std::to_string(style.outline) + " " + std::to_string(style.outlineColor) + " " +
           std::to_string(style.align) + "\n";
    // The text goes last because it may contain newlines itself; the fields before it stay
    // unambiguous.
    key += text;
    return key;
}

}  // namespace

// Key and KeyView both hash through here, which lookup by view depends on: equal text and style
// must give the same hash in either form. Two 32-bit fields share one mixed value, so size 32 with
// outline 2 becomes 0x0000002000000002. Any field added to TextStyle's equality may be left out
// here only at the price of more collisions.
std::size_t TextCache::Hash::Of(std::string_view text, const TextStyle& s) {
    std::size_t h = std::hash<std::string_view>{}(text);
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(static_cast<std::uint64_t>(s.pixelSize) << 32 | static_cast<std::uint32_t>(s.outline));
    mix(static_cast<std::uint64_t>(s.color) << 32 | s.outlineColor);
    mix(static_cast<std::uint64_t>(s.align + 1));
    return h;
}

// The renderer is borrowed and has to outlive the cache, whose textures belong to it.
TextCache::TextCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

TextCache::~TextCache() = default;

// Every texture pointer handed out by Get dies here. The counts of rendered and kept texts carry
// on.
void TextCache::Clear() {
    map_.clear();
    lru_.clear();
    bytes_ = 0;
}

// The returned texture stays owned by the cache. It holds for the current frame unless Clear is
// called; after NextFrame a later insertion may evict it, so callers ask again each frame.
TextCache::Entry TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty() || (style.color & 0xFF) == 0) {
        return {};
    }
    // Looking up by view spares a string allocation on a hit.
    if (auto it = map_.find(KeyView{text, style}); it != map_.end()) {
        // Splicing relinks the node without moving it, so the iterator stored in the map stays
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        Slot& slot = *it->second;
        slot.frame = frame_;
        return {slot.texture.get(), slot.width, slot.height};
    }

    Key key{std::string(text), style};
    FontLibrary& fonts = FontLibrary::Instance();
    // Characters the main face lacks are drawn run by run from the fallback faces.
    const bool runs = fonts.NeedsFallback(key.text);
    // An empty key turns off both reading from and writing to the folder for this text.
    const std::string diskKey = runs ? std::string() : DiskKey(key.text, style, fonts.FontPath());
    if (!diskKey.empty()) {
        if (TexturePtr kept = TextRasters().FindTexture(renderer_, diskKey)) {
            int width = 0;
            int height = 0;
            SDL_QueryTexture(kept.get(), nullptr, nullptr, &width, &height);
            return Insert(std::move(key), std::move(kept), width, height);
        }
    }
    TTF_Font* fill = fonts.Font(style.pixelSize, 0);
    if (fill == nullptr) {
        return {};
    }
    // Counted before the result is known, so a failed draw counts too.
    ++rendered_;
    SurfacePtr picture = runs ? RunText::Render(key.text, style.pixelSize, style.outline, style.color,
                                                style.outlineColor, style.align)
                              : RenderLines(fill, key.text, style.color, style.align);
    if (picture == nullptr) {
        Log::WarnOnce("text-render", std::string("Text cannot be rendered: ") + TTF_GetError());
        return {};
    }
    // RunText was already given the outline, so only the single-font path composes one. If the
    // outline cannot be drawn, the fill is used alone.
    if (style.outline > 0 && !runs) {
        TTF_Font* stroke = FontLibrary::Instance().Font(style.pixelSize, style.outline);
        SurfacePtr outline =
            stroke != nullptr ? RenderLines(stroke, key.text, style.outlineColor, style.align) : nullptr;
        if (outline != nullptr) {
            // The outlined glyphs are the fill's glyphs grown by the outline on every side.
            SDL_Rect at{style.outline, style.outline, picture->w, picture->h};
            // Blending lets the outline show through the fill's transparent pixels; with an
            // outline of 2 the fill lands at (2, 2).
            SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture.get(), nullptr, outline.get(), &at);
            picture = std::move(outline);
        }
    }
    // Fading the composed picture once keeps the outline from showing through a translucent fill.
    // A colour ending in 0x80 multiplies by 0xFFFFFF80, which leaves red, green and blue alone.
    const std::uint32_t alpha = style.color & 0xFF;
    if (alpha != 0xFF) {
        SurfaceOps::Multiply(*picture, 0xFFFFFF00u | alpha);
    }
    // The file gets the picture after the alpha was applied, so one read back needs no further
    // work.
    if (!diskKey.empty() && kept_ < kKeptPerProcess) {
        ++kept_;
        TextRasters().Keep(diskKey, *picture);
    }
    return Insert(std::move(key), TexturePtr(SDL_CreateTextureFromSurface(renderer_, picture.get())),
                  picture->w, picture->h);
}

// Takes ownership of the texture and evicts old slots afterwards. The key must not be in the map
// yet, which Get's failed lookup ensures.
TextCache::Entry TextCache::Insert(Key key, TexturePtr texture, int width, int height) {
    if (texture == nullptr) {
        Log::WarnOnce("text-texture", std::string("Cannot create text textures: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // Four bytes a pixel: a 200 x 50 text counts as 40000.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    lru_.push_front(Slot{std::move(key), std::move(texture), width, height, bytes, frame_});
    map_.emplace(lru_.front().key, lru_.begin());
    bytes_ += bytes;
    Entry result{lru_.front().texture.get(), width, height};
    // Slots run from newest to oldest use, so once the last one belongs to this frame, all do. The
    // loop stops there even over budget, which also protects the slot just added.
    while (bytes_ > budget_ && !lru_.empty() && lru_.back().frame != frame_) {
        bytes_ -= lru_.back().bytes;
        // The map entry goes first, as its key is read from the slot that pop_back destroys.
        map_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return result;
}

}  // namespace Platform

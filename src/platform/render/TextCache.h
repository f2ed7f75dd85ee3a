#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/SdlHandles.h"

namespace Platform {

// How one piece of text is drawn, in pixels.
struct TextStyle {
    int pixelSize = 32;
    std::uint32_t color = 0xFFFFFFFFu;  // 0xRRGGBBAA
    int outline = 0;                    // outline width in pixels, 0 for none
    std::uint32_t outlineColor = 0x1B1E2EFFu;
    int align = 0;  // line alignment inside a multi-line block: -1 left, 0 centre, 1 right
    bool operator==(const TextStyle&) const = default;
};

// Textures of rendered text (SDL_ttf), outline and fill composed into one picture, kept in
// a least-recently-used cache bounded in bytes. Lines break only at '\n'.
//
// The first texts a process draws (a start's screens: the splash, the menu) are also kept between
// runs in the cache folder's "text-rasters" (a RasterFolder): drawing one the first time opens the
// font at its size and outline and loads its glyphs, several times what reading the picture back
// costs. The key is the text, its whole style, the font file (path, length and time of its last
// change) and the versions of SDL, SDL_ttf, FreeType and HarfBuzz, so a changed text, size,
// outline, colour, font or library simply misses; nothing else invalidates a file. Texts drawn from
// fallback faces are not kept (their faces are found while drawing).
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::size_t budgetBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Null texture for empty text or when no font is available.
    Entry Get(std::string_view text, const TextStyle& style);

    void NextFrame() { ++frame_; }
    // Texts drawn with SDL_ttf so far (those read back from the cache folder are not).
    std::size_t Rendered() const { return rendered_; }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return map_.size(); }
    void Clear();

private:
    struct Key {
        std::string text;
        TextStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        std::string_view text;
        const TextStyle& style;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return Of(k.text, k.style); }
        std::size_t operator()(const KeyView& k) const { return Of(k.text, k.style); }
        static std::size_t Of(std::string_view text, const TextStyle& s);
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a == b; }
        bool operator()(const KeyView& a, const Key& b) const {
            return a.text == b.text && a.style == b.style;
        }
        bool operator()(const Key& a, const KeyView& b) const {
            return b.text == a.text && b.style == a.style;
        }
    };
    struct Slot {
        Key key;
        TexturePtr texture;
        int width;
        int height;
        std::size_t bytes;
        std::uint64_t frame;
    };

    Entry Insert(Key key, TexturePtr texture, int width, int height);

    SDL_Renderer* renderer_;
    std::size_t budget_;
    std::size_t rendered_ = 0;
    std::size_t kept_ = 0;  // texts written to the cache folder by this process
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::list<Slot> lru_;
    std::unordered_map<Key, std::list<Slot>::iterator, Hash, Equal> map_;
    std::string scratch_;
};

}  // namespace Platform

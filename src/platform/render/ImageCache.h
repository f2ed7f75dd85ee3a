#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Image.h"
#include "platform/render/SdlHandles.h"

namespace Platform {

// One texture per live Image for a renderer; a texture goes when its image is gone.
class ImageCache {
public:
    ImageCache(SDL_Renderer* renderer, bool software);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for an empty image or when the texture cannot be made.
    SDL_Texture* Get(const Image& image);
    // Drops the textures of images nobody holds any more.
    void NextFrame();
    std::size_t Count() const { return map_.size(); }

private:
    struct Slot {
        std::weak_ptr<const Image::Data> image;
        TexturePtr texture;
    };
    SDL_Renderer* renderer_;
    bool software_;
    std::unordered_map<std::uint64_t, Slot> map_;
};

}  // namespace Platform

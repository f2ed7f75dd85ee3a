/*
 * Uploads an image to a texture on first use and finds it again by the image's id; NextFrame
 * removes entries whose image has gone.
 */
#include "platform/render/ImageCache.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace Platform {

ImageCache::ImageCache(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {}

ImageCache::~ImageCache() = default;

SDL_Texture* ImageCache::Get(const Image& image) {
    if (image.Empty()) {
        return nullptr;
    }
    if (auto it = map_.find(image.Id()); it != map_.end()) {
        return it->second.texture.get();
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, image.Surface()));
    // A failure is not stored, so the next Get tries again.
    if (texture == nullptr) {
        Log::WarnOnce("image-texture", std::string("Cannot create picture textures: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    if (!software_) {
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    SDL_Texture* raw = texture.get();
    // The weak reference does not keep the picture alive, so NextFrame can see when the last copy
    // is gone.
    map_.emplace(image.Id(), Slot{image.Weak(), std::move(texture)});
    return raw;
}

void ImageCache::NextFrame() {
    std::erase_if(map_, [](const auto& entry) { return entry.second.image.expired(); });
}

}  // namespace Platform

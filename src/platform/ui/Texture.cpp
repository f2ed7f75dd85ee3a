/*
 * Keeps one image and draws it at the widget's size, which follows the image until a size is set.
 */
#include "platform/ui/Texture.h"

#include "platform/render/RenderContext.h"

namespace Platform {

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    if (!SizeSet()) {
        ApplySize({static_cast<float>(image_.Width()), static_cast<float>(image_.Height())});
    }
}

bool Texture::LoadFile(const std::filesystem::path& file) {
    Image image = Image::FromFile(file);
    if (image.Empty()) {
        return false;
    }
    SetImage(std::move(image));
    return true;
}

void Texture::MakePixelPerfect() {
    // Going through SetSize marks the size as set, so images assigned later no longer change it.
    SetSize({static_cast<float>(image_.Width()), static_cast<float>(image_.Height())});
}

void Texture::Draw(RenderContext& context) {
    if (!image_.Empty()) {
        context.DrawImage(image_, context.World(), Size(), DrawColor());
    }
}

}  // namespace Platform

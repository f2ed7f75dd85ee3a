#pragma once

#include <filesystem>

#include "platform/render/Image.h"
#include "platform/ui/Widget.h"

namespace Platform {

// A picture that is not part of the sprite set: a file (a downloaded profile picture) or an
// image made in memory. A texture whose size was never set takes the picture's size.
class Texture : public Widget {
public:
    Texture() = default;
    explicit Texture(Image image) { SetImage(std::move(image)); }

    const Image& GetImage() const { return image_; }
    void SetImage(Image image);
    // False (logged) when the file cannot be read; the old picture stays.
    bool LoadFile(const std::filesystem::path& file);
    void MakePixelPerfect();

    void Draw(RenderContext& context) override;

private:
    Image image_;
};

}  // namespace Platform

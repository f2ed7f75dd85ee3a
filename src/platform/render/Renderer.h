#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/ImageCache.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/scene/Math.h"

namespace Platform {

// Owns the SDL renderer and its texture caches: either a window (accelerated where the
// machine has it, software otherwise) or an offscreen surface drawn by SDL's software
// renderer, which needs no display at all (screenshots, tests, benchmarks).
class Renderer {
public:
    struct WindowOptions {
        std::string title = "Horn Rush";
        int width = 540;
        int height = 960;
        bool vsync = true;
        bool forceSoftware = false;
    };

    // nullptr (logged) when no window can be opened.
    static std::unique_ptr<Renderer> OpenWindow(const WindowOptions& options);
    // nullptr (logged) only when memory runs out.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsSoftware() const { return software_; }
    bool IsOffscreen() const { return window_ == nullptr; }
    // Output size in pixels (on a high-density display larger than the window's size).
    int Width() const;
    int Height() const;
    // Size in the units of input events: the window's size, or the surface's.
    int ScreenWidth() const;
    int ScreenHeight() const;

    void BeginFrame(Color clear);
    // Shows the frame (window) or finishes it (offscreen).
    void EndFrame();

    // The last drawn frame as an ARGB8888 surface; nullptr when it cannot be read.
    SurfacePtr ReadPixels() const;
    // The last drawn frame as the bytes of a PNG file; nullopt when it cannot be read or encoded.
    std::optional<std::string> EncodePng() const;
    // Writes the last drawn frame as a PNG, whole or not at all (a temporary file renamed into
    // place), in a folder that exists. False when it cannot be written, with the reason in `error` when
    // given, else logged.
    bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

    SpriteCache& Sprites() { return *sprites_; }
    TextCache& Texts() { return *texts_; }
    ImageCache& Images() { return *images_; }
    SDL_Renderer* Sdl() const { return renderer_.get(); }
    SDL_Window* Window() const { return window_.get(); }

private:
    Renderer() = default;
    void MakeCaches();

    WindowPtr window_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    bool software_ = false;
    bool videoInit_ = false;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<ImageCache> images_;
};

}  // namespace Platform

/*
 * Sets up an SDL renderer on a window or on a surface in memory, runs its frames and turns a drawn
 * frame into pixels or a PNG. Both factories finish with MakeCaches, so a renderer they return has
 * its texture caches ready. A frame starts with BeginFrame, is drawn through Sdl() and the caches,
 * and ends with EndFrame. Saving runs the other way, from SavePng through EncodePng to ReadPixels,
 * and a failure on that path comes back as an empty result.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/png/PngEncoder.h"

namespace Platform {
namespace {

constexpr std::size_t kSpriteBudget = 96u << 20;
constexpr std::size_t kTextBudget = 16u << 20;

// The clamp keeps bright colours from wrapping in the cast: 1.2 would scale to 306 and end up as
// 50.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// An early return destroys the half-built renderer, whose destructor copes with members that were
// never set.
std::unique_ptr<Renderer> Renderer::OpenWindow(const WindowOptions& options) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    // Set only once the start has succeeded, so the destructor's SDL_QuitSubSystem matches exactly
    // one successful init.
    r->videoInit_ = true;
    r->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(options.width, 1), std::max(options.height, 1),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (r->window_ == nullptr) {
        Log::Error("Cannot open the window: {}", SDL_GetError());
        return nullptr;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.forceSoftware) {
        r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    }
    // Reached with no renderer both when software was asked for and when the accelerated one could
    // not be made.
    if (r->renderer_ == nullptr) {
        r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), -1, SDL_RENDERER_SOFTWARE | vsync));
    }
    if (r->renderer_ == nullptr) {
        Log::Error("Cannot create a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->renderer_.get(), &info);
    // Asks SDL what it really created, since the fallback may have been taken. This must be known
    // before MakeCaches, which passes it to the caches.
    r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("Renderer: {}{}", info.name != nullptr ? info.name : "?", r->software_ ? " (software)" : "");
    r->MakeCaches();
    return r;
}

// Never starts the video system, so videoInit_ stays false and no display is needed. The renderer
// draws straight into surface_, which therefore has to outlive it.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (r->surface_ == nullptr) {
        Log::Error("Cannot create an offscreen surface: {}", SDL_GetError());
        return nullptr;
    }
    r->renderer_.reset(SDL_CreateSoftwareRenderer(r->surface_.get()));
    if (r->renderer_ == nullptr) {
        Log::Error("Cannot create the offscreen renderer: {}", SDL_GetError());
        return nullptr;
    }
    r->software_ = true;
    r->MakeCaches();
    return r;
}

// Needs renderer_, software_ and window_ in their final state, because the caches are built from
// them. SDL starts with blending off for fills, so without the first line a translucent rectangle
// would overwrite what is beneath it.
void Renderer::MakeCaches() {
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    // A software window adapts to changing sizes; offscreen frames (screenshots) are single
    // pictures and always get exact rasters.
    sprites_ = std::make_unique<SpriteCache>(renderer_.get(), software_, kSpriteBudget,
                                             software_ && window_ != nullptr);
    texts_ = std::make_unique<TextCache>(renderer_.get(), kTextBudget);
    images_ = std::make_unique<ImageCache>(renderer_.get(), software_);
}

Renderer::~Renderer() {
    // Textures before their renderer, the renderer before its window or surface.
    sprites_.reset();
    texts_.reset();
    images_.reset();
    renderer_.reset();
    window_.reset();
    surface_.reset();
    // The video system may stop only after the window is gone. Members would otherwise be
    // destroyed after this body, which is why they are reset by hand above.
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Asked of SDL on each call, so a resized window shows at once, while a RenderContext made earlier
// keeps the size it started with.
int Renderer::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int Renderer::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

// Offscreen, points and pixels are the same, so this equals Width(); with a window the two can
// differ on a high-density display.
int Renderer::ScreenWidth() const {
    if (window_ == nullptr) {
        return surface_->w;
    }
    int w = 0;
    SDL_GetWindowSize(window_.get(), &w, nullptr);
    return w;
}

int Renderer::ScreenHeight() const {
    if (window_ == nullptr) {
        return surface_->h;
    }
    int h = 0;
    SDL_GetWindowSize(window_.get(), nullptr, &h);
    return h;
}

// The caches hear of the new frame before anything is drawn in it. The clear ignores the blend
// mode, so the colour's alpha is written as it is, and the draw colour stays set until the next
// fill changes it.
void Renderer::BeginFrame(Color clear) {
    sprites_->NextFrame();
    texts_->NextFrame();
    images_->NextFrame();
    SDL_SetRenderDrawColor(renderer_.get(), Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    SDL_RenderClear(renderer_.get());
}

void Renderer::EndFrame() {
    if (window_ != nullptr) {
        SDL_RenderPresent(renderer_.get());
    } else {
        // Flushes the software renderer's queued commands into the surface.
        SDL_RenderFlush(renderer_.get());
    }
}

SurfacePtr Renderer::ReadPixels() const {
    // SDL queues draws, so without the flush the copy could miss the latest ones.
    SDL_RenderFlush(renderer_.get());
    const int w = Width();
    const int h = Height();
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out == nullptr) {
        return nullptr;
    }
    if (surface_ != nullptr) {
        // With blending on, translucent pixels would be mixed with the empty target; off, colour
        // and alpha are copied unchanged.
        SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_.get(), nullptr, out.get(), nullptr);
        return out;
    }
    // A window has no surface of ours to copy, so SDL reads the pixels back and converts them to
    // the format of out. The pitch is passed because rows may be wider than w times four bytes.
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) !=
        0) {
        Log::Error("Cannot read the frame: {}", SDL_GetError());
        return nullptr;
    }
    return out;
}

std::optional<std::string> Renderer::EncodePng() const {
    SurfacePtr frame = ReadPixels();
    if (frame == nullptr) {
        return std::nullopt;
    }
    // The encoder writes into memory: writing the file straight from it would leave a truncated
    // picture behind on a full disk, and report success.
    std::string error;
    auto bytes = PngEncoder::EncodeArgb(*frame, &error);
    if (!bytes) {
        Log::Error("Cannot encode the picture: {}", error);
    }
    return bytes;
}

bool Renderer::SavePng(const std::filesystem::path& file, std::string* error) const {
    // Gives the reason to the caller or to the log, not both, and returns false so that a failing
    // step can return its result directly.
    const auto fail = [&](const char* reason) {
        if (error != nullptr) {
            *error = reason;
        } else {
            Log::Error("Cannot write the picture {}: {}", file.string(), reason);
        }
        return false;
    };
    // A picture goes into a folder that is there; it makes none.
    std::error_code ec;
    // A bare file name has no parent and goes to the current folder unchecked. Passing ec makes a
    // folder that cannot be examined count as absent instead of throwing.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        return fail("its folder does not exist");
    }
    const auto png = EncodePng();
    if (!png) {
        // The encoder's own message has gone to the log by now; the caller gets this general
        // reason.
        return fail("the picture could not be made");
    }
    return Files::WriteFileAtomic(file, *png, Files::Durability::Contents, error);
}

}  // namespace Platform

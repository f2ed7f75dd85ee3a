#pragma once

#include <memory>

#include "platform/app/Presenter.h"
#include "platform/input/Gamepads.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"

union SDL_Event;

namespace Platform {

// Play mode's window: SDL events go to the input module (mouse = one finger, touches, Escape =
// back, keys, gamepads plugged in or out at any time) and become the application notifications (focus,
// minimise or hide = pause, close); each frame the scene renderer draws the world through the main camera,
// which follows the window's size.
class WindowPresenter final : public Presenter {
public:
    // nullptr (logged) when no window can be opened.
    static std::unique_ptr<WindowPresenter> Open(const Renderer::WindowOptions& options = {});

    void PollEvents(World& world) override;
    bool CloseRequested() const override { return closeRequested_; }
    void Present(World& world) override;
    bool PacesFrames() const override { return paced_; }
    bool Suspended() const override { return minimised_ || hidden_; }
    // Drawn over every frame while it shows; F3 shows and hides it.
    void AttachOverlay(DebugOverlay& overlay) override { overlay_ = &overlay; }

    // One event as PollEvents handles it (tests feed events here).
    void HandleEvent(World& world, const SDL_Event& event);
    Renderer& GetRenderer() { return *renderer_; }

private:
    explicit WindowPresenter(std::unique_ptr<Renderer> renderer, bool paced);
    void FollowWindowSize();
    // Pause goes out when the window leaves the screen by either way, resume when it is back.
    void SetAway(bool& flag, bool away, World& world);

    std::unique_ptr<Renderer> renderer_;
    SceneRenderer scene_;
    Gamepads gamepads_;
    DebugOverlay* overlay_ = nullptr;
    bool paced_ = false;
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    bool presentedOnce_ = false;
};

}  // namespace Platform

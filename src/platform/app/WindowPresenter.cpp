/*
 * Connects an SDL window to the world. PollEvents drains the event queue through HandleEvent,
 * which turns window events into world notifications and offers the others to the overlay key, the
 * gamepads and then the input module. Present draws the world, with the overlay if it is visible.
 * The minimised and hidden flags together decide whether the window is suspended, and while it is,
 * nothing is drawn.
 */
#include "platform/app/WindowPresenter.h"

#include <SDL.h>

#include "platform/app/DebugOverlay.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace Platform {

std::unique_ptr<WindowPresenter> WindowPresenter::Open(const Renderer::WindowOptions& options) {
    auto renderer = Renderer::OpenWindow(options);
    if (renderer == nullptr) {
        return nullptr;
    }
    // A software window does not wait for the display; the loop paces itself then.
    const bool paced = options.vsync && !renderer->IsSoftware();
    return std::unique_ptr<WindowPresenter>(new WindowPresenter(std::move(renderer), paced));
}

WindowPresenter::WindowPresenter(std::unique_ptr<Renderer> renderer, bool paced)
    : renderer_(std::move(renderer)), paced_(paced) {
    // The camera gets its screen size here, before any event or frame; later size changes come
    // through HandleEvent.
    FollowWindowSize();
    SDL_StartTextInput();
}

void WindowPresenter::FollowWindowSize() {
    Camera::Main().SetScreenSize(renderer_->ScreenWidth(), renderer_->ScreenHeight());
}

void WindowPresenter::PollEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(world, event);
    }
}

void WindowPresenter::HandleEvent(World& world, const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        // A live match asks before it is left; the prompt's answer quits through the world.
        if (world.AskToClose()) {
            closeRequested_ = true;
        }
        return;
    }
    // There is no return after this switch: window events also go on to the gamepads and the input
    // module, which needs to see the focus loss.
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                world.SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                world.SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                SetAway(minimised_, true, world);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                SetAway(minimised_, false, world);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                SetAway(hidden_, true, world);
                break;
            case SDL_WINDOWEVENT_SHOWN:
                SetAway(hidden_, false, world);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                FollowWindowSize();
                break;
            default:
                break;
        }
    }
    // Key repeats are left out so that holding F3 does not flicker the overlay. With no overlay
    // attached, the key goes on as ordinary input.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0 &&
        overlay_ != nullptr) {
        overlay_->Toggle();
        return;
    }
    if (gamepads_.HandleEvent(event, Input::Instance())) {
        return;
    }
    // The input module takes its share (it also drops held fingers when focus goes).
    Input::Instance().HandleEvent(event);
}

void WindowPresenter::SetAway(bool& flag, bool away, World& world) {
    if (flag == away) {
        return;
    }
    // Comparing the combined state before and after sends one notice per real change. Minimised
    // and then hidden sends a single pause; shown while still minimised sends nothing; restored
    // after that sends the resume.
    const bool wasSuspended = Suspended();
    flag = away;
    if (Suspended() != wasSuspended) {
        world.SendApplicationPause(away);
    }
}

void WindowPresenter::Present(World& world) {
    if (Suspended()) {
        return;
    }
    scene_.RenderFrame(*renderer_, world, Camera::Main(), SceneRenderer::kClearColor,
                       overlay_ != nullptr && overlay_->Visible() ? overlay_ : nullptr);
    if (!presentedOnce_) {
        presentedOnce_ = true;
        // The start-up benchmark waits for this line.
        Log::Info("First frame presented");
    }
}

}  // namespace Platform

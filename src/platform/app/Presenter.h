#pragma once

namespace Platform {

class DebugOverlay;
class World;

// The window side of play mode, kept behind an interface so the frame loop needs no SDL:
// the render and input modules implement it (window, event pump, drawing).
class Presenter {
public:
    virtual ~Presenter() = default;

    // Before each frame: window and input events (touches, back key, focus -> SendApplicationFocus,
    // minimise or hide -> SendApplicationPause, close -> CloseRequested).
    virtual void PollEvents(World& world) = 0;
    virtual bool CloseRequested() const = 0;
    // After each frame: draws the world as it now stands and shows it.
    virtual void Present(World& world) = 0;
    // True when Present waits for the display's refresh; otherwise the loop paces itself.
    virtual bool PacesFrames() const { return false; }
    // True while the window is hidden or minimised: a phone game does not run in the background,
    // so the loop runs no frames and no game time passes.
    virtual bool Suspended() const { return false; }
    // The engine's debug overlay, for a presenter that draws it and lets its key toggle it.
    virtual void AttachOverlay(DebugOverlay& /*overlay*/) {}
};

}  // namespace Platform

#pragma once

namespace Platform {

// Holds the world's frames until something outside it is ready: a match in lockstep with a player
// on another machine steps a frame only once the other side's plays for it are here. While it is
// shut the run loops keep drawing and polling but step nothing, and the time that passes is not
// owed to the game afterwards. The player is still answered meanwhile: each frame the gate holds
// is a held frame (World::HoldFrame). The outside does not stop when the window is hidden, so a
// world with a gate runs on, undrawn, while the window is away.
class FrameGate {
public:
    virtual ~FrameGate() = default;
    // Asked before every frame, outside any frame.
    virtual bool MayStep() = 0;
    // Each held frame, after the player's input was read: what must answer the player while the
    // world waits (a key that opens a prompt) runs here.
    virtual void WhileHeld() {}
};

}  // namespace Platform

#pragma once

namespace Platform {

// Holds the world's frames until something outside it is ready: a match in lockstep with a player
// on another machine steps a frame only once the other side's plays for it are here. While it is
// shut the run loops keep drawing and polling but step nothing, and the time that passes is not
// owed to the game afterwards.
class FrameGate {
public:
    virtual ~FrameGate() = default;
    // Asked before every frame, outside any frame.
    virtual bool MayStep() = 0;
};

}  // namespace Platform

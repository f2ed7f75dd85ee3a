#pragma once

#include <string>

namespace Platform {

class World;

// A plug-in that hooks the frame without the scene knowing it: input, physics, audio.
// Systems run in the order they were added. One frame:
//
//   BeginFrame        input and application events (before anything else this frame)
//   fixed steps       for each 1/60 s step: components' FixedUpdate, then FixedStep, then
//                     AfterFixedStep (contact delivery)
//   Update, LateUpdate of components, then Update of systems
//   timers and routines, tweens, end-of-frame routines
//   destroys and scene load, then EndFrame
//
// A frame the world's FrameGate holds runs only HeldFrame (see World::HoldFrame).
class System {
public:
    virtual ~System() = default;

    virtual void BeginFrame(World& /*world*/) {}
    virtual void FixedStep(World& /*world*/, float /*dt*/) {}
    virtual void AfterFixedStep(World& /*world*/, float /*dt*/) {}
    virtual void Update(World& /*world*/, float /*dt*/) {}
    virtual void EndFrame(World& /*world*/) {}
    // A held frame: only what answers the player (input, the focus ring) runs; no game time passes.
    virtual void HeldFrame(World& /*world*/) {}
    // Around a scene load: the old scene's nodes are destroyed between the two calls.
    virtual void SceneUnloading(World& /*world*/, const std::string& /*oldScene*/) {}
    virtual void SceneLoaded(World& /*world*/, const std::string& /*newScene*/) {}
};

}  // namespace Platform

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Platform {

class Node;
class World;

// Behaviour attached to a Node. Subclasses override the lifecycle hooks they need:
//
//   Awake       once, when the component exists and its node is active in the hierarchy
//               (components made while a scene or a template is being built wake after the
//               builder has wired their fields; see World::AwakeScope)
//   OnEnable    after Awake and each time it becomes enabled and active in the hierarchy
//   Start       once, before its first FixedUpdate or Update
//   FixedUpdate every fixed 1/60 s step of game time
//   Update      every frame while enabled and active, dt = Time::DeltaTime()
//   LateUpdate  every frame after all Updates
//   OnParentChanged  after its node was moved under another parent (SetParent)
//   OnDisable   when it stops being enabled and active (also just before destruction)
//   OnDestroy   once, when destroyed (end of frame, or with its scene)
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit: the window and the process
//
// The constructor runs before the component is attached: GetNode() is null there, use Awake.
// An exception leaving any hook is logged at error level and ends only that call.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* GetNode() const { return node_; }
    World& GetWorld() const;
    // The node's name, for logs.
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Removes this component from its node at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    // Shortcuts to the node's component look-ups.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponents() const;

    // --- routines ---------------------------------------------------------------------------
    // Runs the routine's first step now and the rest frame by frame. Refused (empty handle,
    // warning logged) when the node is inactive, as the routine could never run.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // --- timers (game time) -----------------------------------------------------------------
    // Named calls as a designer schedules them. The name maps to a callback registered with
    // RegisterInvokable (usually in Awake: RegisterInvokable("Tick", [this] { Tick(); })), or
    // given directly with the call, which also registers it under that name.
    // Timers keep running while the component is disabled or inactive and end with it.
    void RegisterInvokable(std::string name, std::function<void()> callback);
    void Invoke(const std::string& name, float delay);
    void Invoke(const std::string& name, float delay, std::function<void()> callback);
    // First call after `delay`, then every `interval` seconds; a non-positive interval is refused.
    void InvokeRepeating(const std::string& name, float delay, float interval);
    void InvokeRepeating(const std::string& name, float delay, float interval,
                         std::function<void()> callback);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    // A hook with nothing to do until some event puts itself to sleep, and that event wakes it.
    // A sleeping hook is not called (in a pass under way neither) until woken; waking takes effect
    // by the next pass. Disabling and enabling leave it as it is: the component decides.
    void SleepFrameHook(FrameHook hook);
    void WakeFrameHook(FrameHook hook);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions of the three per-frame hooks tell the World that this class has no such
    // hook, and it stops calling them (most components have none). Overrides need not call them.
    virtual void FixedUpdate(float /*dt*/) { SkipFrameHook(kFixedUpdateHook); }
    virtual void Update(float /*dt*/) { SkipFrameHook(kUpdateHook); }
    virtual void LateUpdate(float /*dt*/) { SkipFrameHook(kLateUpdateHook); }
    virtual void OnParentChanged() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class World;
    friend class FrameHookLists;

    const std::function<void()>* FindInvokable(std::string_view name) const;

    static constexpr std::uint8_t kEveryFrameHook = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
    void SkipFrameHook(FrameHook hook);
    // The hooks this component is to be called for now (see FrameHookLists::Sync).
    bool IsDue(FrameHook hook) const { return (dueHooks_ & hook) != 0; }

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroying_ = false;
    bool destroyed_ = false;               // OnDestroy delivered
    bool holdAwake_ = false;               // added inside an AwakeScope that has not ended yet
    bool isTweener_ = false;               // a Tweener: the World runs its tweens while live
    std::uint8_t skippedFrameHooks_ = 0;   // FrameHook bits left to the base class
    std::uint8_t sleepingFrameHooks_ = 0;  // FrameHook bits put to sleep by the component
    // FrameHookLists' bookkeeping: the hooks due now, the lists holding an entry, waits to be placed.
    std::uint8_t dueHooks_ = 0;
    std::uint8_t placedHooks_ = 0;
    bool queued_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace Platform

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/CloseGuard.h"
#include "platform/scene/Component.h"
#include "platform/scene/FrameGate.h"
#include "platform/scene/FrameHookLists.h"
#include "platform/scene/InvokeScheduler.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/System.h"

namespace Platform {

class Tweener;

// The running game: the scene tree (the active scene plus the nodes that survive loads), the
// systems, the routine, timer and tween schedulers, and the frame. The newest World is the current
// one (World::Current()), which game code reaches for scene loads and lookups.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- nodes ------------------------------------------------------------------------------
    // A new top-level node in the active scene.
    Node* CreateNode(std::string name);
    // By name anywhere (depth first, survivors last), or by path "Top/Child/Grandchild" from a
    // top-level node. Inactive nodes are found too.
    Node* Find(std::string_view nameOrPath) const;
    std::vector<Node*> FindAll(std::string_view name) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> RootNodes() const;
    // Every active, enabled component of type T in the world.
    template <typename T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        for (Node* root : RootNodes()) {
            for (T* t : root->GetComponentsInChildren<T>()) {
                found.push_back(t);
            }
        }
        return found;
    }
    template <typename T>
    T* FindComponent() const {
        for (Node* root : RootNodes()) {
            if (T* t = root->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    // Destroys take effect at the end of the frame (called between frames: at the end of the next
    // one, or at FlushDestroys), so nothing vanishes under a running callback.
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Between frames only (tests, start-up): carries out the destroys asked for so far.
    void FlushDestroys();
    void DontDestroyOnLoad(Node* node);

    // Components added while a scope lives wake (Awake, OnEnable) when the outermost scope ends,
    // in the order they were added: a builder wires fields first, as a scene file would.
    class AwakeScope {
    public:
        explicit AwakeScope(World& world);
        ~AwakeScope();
        AwakeScope(const AwakeScope&) = delete;
        AwakeScope& operator=(const AwakeScope&) = delete;

    private:
        World& world_;
    };

    // --- scenes -----------------------------------------------------------------------------
    // Loads at the end of the current frame (called between frames: of the next one). Unknown names
    // are logged and ignored. The last request of a frame wins.
    void LoadScene(std::string name);
    // Loads at once; for start-up and tests, never from inside a frame. False for an unknown name.
    bool LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return sceneName_; }
    std::optional<std::string> PendingScene() const { return pendingScene_; }

    // --- systems ----------------------------------------------------------------------------
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        static_assert(std::is_base_of_v<System, T>, "AddSystem needs a System type");
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }

    // --- frame ------------------------------------------------------------------------------
    // One whole frame of `unscaledDt` seconds (headless: exactly 1/60), everything but drawing.
    void Step(float unscaledDt);
    bool InFrame() const { return inFrame_; }
    // Fixed steps taken in the last frame.
    int LastFixedSteps() const { return lastFixedSteps_; }

    // Application notifications, delivered to every live component at once.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // A request to end the program (the game's "quit"); the run loop reads it.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The gate the run loops ask before each frame (nullptr: frames run freely). The gate must
    // clear itself before it goes.
    void SetFrameGate(FrameGate* gate) { frameGate_ = gate; }
    FrameGate* GetFrameGate() const { return frameGate_; }
    bool MayStep() { return frameGate_ == nullptr || frameGate_->MayStep(); }
    // A frame in place of one the gate holds: the systems' HeldFrame (input is read, taps reach
    // the widgets), then the gate's WhileHeld, then destroys and a scene load that either asked
    // for. No component steps and no game time passes, so the match stays where it is.
    void HoldFrame();
    // Whether the run loop keeps stepping while the window is away: a gated world is in step
    // with something outside it whose time goes on (a player on another machine).
    bool RunsWhileAway() const { return frameGate_ != nullptr; }
    // The window asks to close: true when the program should end now, false when the guard set
    // (at most one, held by whoever set it until it clears it) holds it to ask first.
    bool AskToClose();
    void SetCloseGuard(CloseGuard* guard) { closeGuard_ = guard; }
    void ClearCloseGuard(const CloseGuard* guard) {
        if (closeGuard_ == guard) {
            closeGuard_ = nullptr;
        }
    }

    // False for a world whose frames are never drawn (headless runs): work that only drawing reads,
    // such as particles, is skipped there. Nothing that decides a match may depend on it.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    bool Drawn() const { return drawn_; }

    RoutineScheduler& Routines() { return routines_; }
    InvokeScheduler& Timers() { return timers_; }

    // Runs `fn`, logging an exception at error level instead of letting it end the frame.
    template <typename F>
    static void Guarded(const char* what, const Component* component, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogCallbackException(what, component);
        }
    }
    static void LogCallbackException(const char* what, const Component* component);

private:
    friend class Node;
    friend class Component;
    friend class Tweener;

    void ComponentAttached(Component& component);
    void SyncComponent(Component& component);
    void SyncSubtree(Node& node);
    void RunStarts();
    // Every live, started component not being destroyed, in tree order (a walk of the tree).
    void CollectLive(std::vector<Component*>& out);
    void ProcessDestroys();
    // The end of a frame, stepped or held: destroys, then a scene load asked for in it.
    void CloseFrame();
    void DestroyNow(Node& node);
    void DestroyComponentNow(Component& component);
    void ReleaseComponent(Component& component);
    void DoLoadScene(const std::string& name);
    void RegisterTweener(Tweener* tweener);
    void UnregisterTweener(Tweener* tweener);
    void RunTweens();
    Node& SceneRoot() { return *sceneRoot_; }
    Node& SurvivorRoot() { return *survivorRoot_; }

    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> survivorRoot_;
    std::vector<std::unique_ptr<System>> systems_;
    RoutineScheduler routines_;
    InvokeScheduler timers_;
    std::vector<Tweener*> tweeners_;
    std::vector<Tweener*> tweenScratch_;
    FrameHookLists hookLists_;
    std::vector<Ref<Node>> pendingNodeDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<Ref<Component>> waking_;
    std::vector<Ref<Component>> startQueue_;
    // Set when a component is queued or comes alive: only then can a pass start anything.
    bool startsPending_ = false;
    int awakeScopes_ = 0;
    bool loadingScene_ = false;
    bool drawn_ = true;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    double fixedAccumulator_ = 0.0;
    int lastFixedSteps_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    FrameGate* frameGate_ = nullptr;
    CloseGuard* closeGuard_ = nullptr;
    World* previous_ = nullptr;
};

}  // namespace Platform

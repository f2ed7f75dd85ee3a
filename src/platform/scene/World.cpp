/*
 * Owns the node trees and drives the frame: two hidden roots hold the scene and the survivors, and
 * Step takes components and systems through starts, fixed steps, updates, timers, routines and
 * tweens. SyncComponent compares the state a component should have with the one it has and runs
 * Awake, OnEnable or OnDisable for the difference. Destroy only marks and queues; ProcessDestroys
 * frees at the end of a frame, in FlushDestroys or around a scene load. inFrame_ and loadingScene_
 * keep frames, loads and flushes from nesting.
 */
#include "platform/scene/World.h"

#include <cmath>
#include <exception>

#include "platform/log/CrashReporter.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/Time.h"
#include "platform/scene/Tweener.h"

namespace Platform {

namespace {

World* currentWorld = nullptr;

// Two float frame times of 1/60 s must make exactly two fixed steps.
constexpr double kStepSlack = 1e-9;

// Visits a node before its children. The child count is read anew each round, so a child that f
// appends is visited in the same walk.
template <typename F>
void ForEachNode(Node& node, F&& f) {
    f(node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ForEachNode(*node.Child(i), f);
    }
}

}  // namespace

World::World()
    : sceneRoot_(std::make_unique<Node>(*this, "<scene>")),
      survivorRoot_(std::make_unique<Node>(*this, "<survivors>")),
      previous_(currentWorld) {
    // The mark makes Destroy ignore the two roots themselves.
    sceneRoot_->isContainer_ = true;
    survivorRoot_->isContainer_ = true;
    currentWorld = this;
    // The clock is shared by the process, so a new world starts it from zero with time scale 1,
    // even while another world exists.
    Time::Reset();
}

World::~World() {
    // The scene goes first (its components may still talk to survivors), then the survivors.
    inFrame_ = true;
    // inFrame_ is set, so a FlushDestroys from a destroy callback returns without freeing nodes
    // under this loop. The child count is read again each round because callbacks may add nodes.
    for (Node* root : {sceneRoot_.get(), survivorRoot_.get()}) {
        while (root->ChildCount() > 0) {
            DestroyNow(*root->Child(root->ChildCount() - 1));
        }
    }
    routines_.Clear();
    timers_.Clear();
    tweeners_.clear();
    // Systems outlive the nodes, so the destroy callbacks above still ran with every system in
    // place.
    systems_.clear();
    sceneRoot_.reset();
    survivorRoot_.reset();
    // Worlds nest like a stack: the inner one must go first, since it puts back the pointer it
    // saved when it was built.
    if (currentWorld == this) {
        currentWorld = previous_;
    }
}

World& World::Current() {
    if (currentWorld == nullptr) {
        throw std::logic_error("No World exists");
    }
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

// Call it only from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none it would terminate the program.
void World::LogCallbackException(const char* what, const Component* component) {
    const std::string& name = component != nullptr ? component->Name() : std::string{};
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' threw: {}", what, name, e.what());
    } catch (...) {
        Log::Error("{} of '{}' threw an unknown exception", what, name);
    }
}

// --- nodes --------------------------------------------------------------------------------------

Node* World::CreateNode(std::string name) {
    return sceneRoot_->AddChild(std::move(name));
}

Node* World::Find(std::string_view nameOrPath) const {
    // For "Hud/Panel/Title", a root named Hud is asked for the child path "Panel/Title". If it has
    // none, the next root with the same name is tried.
    if (nameOrPath.find('/') != std::string_view::npos) {
        const auto slash = nameOrPath.find('/');
        const std::string_view top = nameOrPath.substr(0, slash);
        for (Node* root : RootNodes()) {
            if (root->Name() == top) {
                if (Node* found = root->FindChild(nameOrPath.substr(slash + 1))) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Goes root by root, so a match deep under an early root wins over a later root of that name.
    for (Node* root : RootNodes()) {
        if (root->Name() == nameOrPath) {
            return root;
        }
        if (Node* found = root->FindDescendant(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

// Filters on the name alone: inactive nodes are included, and so are nodes marked by Destroy but
// not yet freed.
std::vector<Node*> World::FindAll(std::string_view name) const {
    std::vector<Node*> found;
    for (Node* root : RootNodes()) {
        ForEachNode(*root, [&](Node& n) {
            if (n.Name() == name) {
                found.push_back(&n);
            }
        });
    }
    return found;
}

Node* World::FindWithTag(std::string_view tag) const {
    for (Node* root : RootNodes()) {
        Node* hit = nullptr;
        // The walk cannot stop early, so the null check on hit is what keeps the first match.
        ForEachNode(*root, [&](Node& n) {
            if (hit == nullptr && n.CompareTag(tag)) {
                hit = &n;
            }
        });
        if (hit != nullptr) {
            return hit;
        }
    }
    return nullptr;
}

// Scene roots come before survivors, which makes the searches above prefer the scene.
std::vector<Node*> World::RootNodes() const {
    std::vector<Node*> roots = sceneRoot_->Children();
    for (std::size_t i = 0; i < survivorRoot_->ChildCount(); ++i) {
        roots.push_back(survivorRoot_->Child(i));
    }
    return roots;
}

// The whole subtree is marked at once, so starts, tweens and application messages skip it, but the
// objects live on and OnDisable and OnDestroy wait until ProcessDestroys. The mark also keeps a
// node from being queued twice.
void World::Destroy(Node* node) {
    if (node == nullptr || node->isContainer_ || node->destroying_) {
        return;
    }
    ForEachNode(*node, [this](Node& n) {
        n.destroying_ = true;
        for (auto& c : n.components_) {
            c->destroying_ = true;
            hookLists_.Sync(*c);
        }
    });
    pendingNodeDestroys_.emplace_back(node);
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->destroying_) {
        return;
    }
    component->destroying_ = true;
    hookLists_.Sync(*component);
    pendingComponentDestroys_.emplace_back(component);
}

// Inside a frame or a load this does nothing, because both empty the queues at points of their
// own.
void World::FlushDestroys() {
    if (inFrame_ || loadingScene_) {
        return;
    }
    ProcessDestroys();
}

void World::DontDestroyOnLoad(Node* node) {
    if (node == nullptr) {
        return;
    }
    Node* top = node;
    // Climbs to the root node below the hidden container, so asking for a child keeps its entire
    // tree.
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    if (top->parent_ == survivorRoot_.get()) {
        return;
    }
    auto self = top->DetachFromParent();
    if (self) {
        // Relinked by hand: the parent link and the owning list must change together, and the hook
        // lists are told last, once the new place is valid.
        top->parent_ = survivorRoot_.get();
        survivorRoot_->children_.push_back(std::move(self));
        hookLists_.Moved(*top);
    }
}

// --- component lifecycle ------------------------------------------------------------------------

World::AwakeScope::AwakeScope(World& world) : world_(world) {
    ++world_.awakeScopes_;
}

World::AwakeScope::~AwakeScope() {
    // Only the outermost scope wakes anything; an inner one just lowers the count.
    if (--world_.awakeScopes_ > 0) {
        return;
    }
    // Moved out first, because an Awake below may open a new scope that fills waking_ again.
    auto waking = std::move(world_.waking_);
    world_.waking_.clear();
    // All holds are lifted before the first Awake, so an Awake that activates or enables another
    // waiting component finds it free to wake.
    for (auto& ref : waking) {
        if (Component* c = ref.Get()) {
            c->holdAwake_ = false;
        }
    }
    for (auto& ref : waking) {
        if (Component* c = ref.Get()) {
            world_.SyncComponent(*c);
        }
    }
}

void World::ComponentAttached(Component& component) {
    hookLists_.Attached(component);
    // Asked once: enabling and disabling register and unregister tweeners many times.
    component.isTweener_ = dynamic_cast<Tweener*>(&component) != nullptr;
    // Queued even when the node is inactive; RunStarts keeps the entry until the component is
    // live.
    startQueue_.emplace_back(&component);
    startsPending_ = true;
    if (component.node_->destroying_) {
        component.destroying_ = true;
    }
    // Inside a scope the component waits, which lets a scene builder wire fields before Awake
    // runs. Outside one, Awake and OnEnable may run before this call returns.
    if (awakeScopes_ > 0) {
        component.holdAwake_ = true;
        waking_.emplace_back(&component);
        return;
    }
    SyncComponent(component);
}

void World::SyncComponent(Component& c) {
    if (c.destroyed_ || c.holdAwake_ || c.node_ == nullptr) {
        return;
    }
    Node& node = *c.node_;
    // Awake depends only on the node being active, so a disabled component on an active node is
    // awoken but not enabled.
    if (!c.awoken_) {
        if (!node.activeInHierarchy_) {
            return;
        }
        // Set before the call, so a nested sync from within Awake does not run it a second time.
        c.awoken_ = true;
        Guarded("Awake", &c, [&] { c.Awake(); });
    }
    // Worked out after Awake, which may have disabled the component or deactivated its node.
    const bool shouldLive = c.enabled_ && node.activeInHierarchy_ && !c.destroyed_;
    if (shouldLive && !c.live_) {
        // Flipped before OnEnable for the same reason as awoken_: a callback that leads back here
        // finds nothing left to do.
        c.live_ = true;
        hookLists_.Sync(c);
        if (!c.started_) {
            startsPending_ = true;
        }
        if (c.isTweener_) {
            RegisterTweener(static_cast<Tweener*>(&c));
        }
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        hookLists_.Sync(c);
        if (c.isTweener_) {
            UnregisterTweener(static_cast<Tweener*>(&c));
        }
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
        // Routines belong to an active object: deactivating it ends them (timers go on).
        if (!node.activeInHierarchy_) {
            // Disabling just the component does not get here, so its routines go on.
            routines_.StopAll(c);
        }
    }
}

void World::SyncSubtree(Node& node) {
    // The frame's lists change through the components' own enable and disable below.
    // Flags first, so callbacks see the whole subtree in its new state.
    std::vector<Component*> components;
    ForEachNode(node, [&](Node& n) {
        // The top node's own flag must already be set by the caller. Parents are visited first, so
        // each child reads a fresh value from its parent.
        if (&n != &node) {
            n.activeInHierarchy_ = n.activeSelf_ && n.parent_->activeInHierarchy_;
        }
        for (auto& c : n.components_) {
            components.push_back(c.get());
        }
    });
    for (Component* c : components) {
        SyncComponent(*c);
    }
}

void World::RunStarts() {
    // The queue keeps the components still waiting on an inactive node or a disabled flag; none
    // of them can start until one is queued or comes alive.
    if (!startsPending_) {
        return;
    }
    // Cleared before the loop, so a component that comes alive during a Start sets it again and
    // gets its turn in the next call.
    startsPending_ = false;
    // Starts may add components; those queue behind and start in a later pass.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::size_t kept = 0;
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (c == nullptr || c->started_ || c->destroyed_) {
            continue;
        }
        if (!c->live_ || c->destroying_) {
            // Waiting entries slide to the front in order: if A and C wait while B starts, the
            // queue becomes A, C, then whatever the starts added.
            queue[kept++] = std::move(ref);
            continue;
        }
        c->started_ = true;
        // started_ has just changed, and the hook lists must hear of it before Start runs.
        hookLists_.Sync(*c);
        Guarded("Start", c, [c] { c->Start(); });
    }
    queue.resize(kept);
    for (auto& ref : startQueue_) {
        queue.push_back(std::move(ref));
    }
    startQueue_ = std::move(queue);
}

void World::CollectLive(std::vector<Component*>& out) {
    out.clear();
    auto visit = [&out](auto& self, Node& n) -> void {
        // An inactive node ends the descent, since nothing below it can be active in the
        // hierarchy.
        if (!n.activeInHierarchy_) {
            return;
        }
        for (auto& c : n.components_) {
            if (c->live_ && c->started_ && !c->destroying_) {
                out.push_back(c.get());
            }
        }
        for (auto& child : n.children_) {
            self(self, *child);
        }
    };
    visit(visit, *sceneRoot_);
    visit(visit, *survivorRoot_);
}

// Runs the closing callbacks without freeing: OnDisable only if the component was live, OnDestroy
// only if it was ever awoken. The flags change before each call, so a nested release does not
// repeat it.
void World::ReleaseComponent(Component& c) {
    c.destroying_ = true;
    // It is freed soon after: out of the frame's lists now.
    hookLists_.Forget(c);
    if (c.live_) {
        c.live_ = false;
        if (c.isTweener_) {
            UnregisterTweener(static_cast<Tweener*>(&c));
        }
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    }
    c.destroyed_ = true;
    // Stopped after the callbacks, so routines and timers that OnDisable or OnDestroy started are
    // ended too and none keeps a freed owner.
    routines_.StopAll(c);
    timers_.CancelAll(c);
}

void World::DestroyComponentNow(Component& c) {
    ReleaseComponent(c);
    Node* node = c.node_;
    if (node == nullptr) {
        return;
    }
    // Searched only after the release, because its callbacks may have changed this list.
    auto& list = node->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Held here until the entry is erased, so the component's destructor runs with the
            // node's list already in order.
            std::unique_ptr<Component> gone = std::move(*it);
            list.erase(it);
            break;
        }
    }
}

void World::DestroyNow(Node& node) {
    // Every component hears OnDisable/OnDestroy while the whole subtree still exists.
    std::vector<Component*> components;
    ForEachNode(node, [&](Node& n) {
        // Scene loads and the world's destructor come here without Destroy, so the mark is set
        // here too; a component attached to the subtree from now on inherits it.
        n.destroying_ = true;
        for (auto& c : n.components_) {
            components.push_back(c.get());
        }
    });
    for (Component* c : components) {
        ReleaseComponent(*c);
    }
    // Anything added to the subtree by those callbacks goes with it, quietly released too.
    ForEachNode(node, [&](Node& n) {
        for (auto& c : n.components_) {
            if (!c->destroyed_) {
                ReleaseComponent(*c);
            }
        }
    });
    // Takes ownership from the parent; the subtree is freed when this goes out of scope.
    std::unique_ptr<Node> gone = node.DetachFromParent();
}

void World::ProcessDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!pendingNodeDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        // Components go before nodes, so one queued on its own is removed while its node still
        // exists.
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(*c);
            }
        }
        auto nodes = std::move(pendingNodeDestroys_);
        pendingNodeDestroys_.clear();
        for (auto& ref : nodes) {
            if (Node* n = ref.Get()) {
                DestroyNow(*n);
            }
        }
    }
}

// --- tweens -------------------------------------------------------------------------------------

void World::RegisterTweener(Tweener* t) {
    if (!t->registered_) {
        t->registered_ = true;
        // Every enabling counts as a fresh start for the delay, though the factor stays where it
        // stood.
        t->fresh_ = true;
        tweeners_.push_back(t);
    }
}

void World::UnregisterTweener(Tweener* t) {
    if (t->registered_) {
        t->registered_ = false;
        std::erase(tweeners_, t);
    }
}

void World::RunTweens() {
    if (tweeners_.empty()) {
        return;
    }
    // Callbacks change tweeners_ while this runs, so the pass walks a copy. A tween first enabled
    // during the pass moves from the next frame on. The pointers hold because destroys wait for
    // CloseFrame.
    tweenScratch_ = tweeners_;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    for (Tweener* t : tweenScratch_) {
        // Tweens disabled by an earlier one's callback this pass stay where they are.
        if (!t->registered_ || t->destroying_) {
            continue;
        }
        const float dt = t->ignoreTimeScale ? unscaled : scaled;
        Guarded("Tween", t, [t, dt] { t->TweenUpdate(dt); });
    }
}

// --- scenes -------------------------------------------------------------------------------------

void World::LoadScene(std::string name) {
    if (!SceneRegistry::Contains(name)) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return;
    }
    // A later request before the load replaces this one. The load happens in CloseFrame, even when
    // this was called between frames.
    pendingScene_ = std::move(name);
}

// True means the request was accepted: inside a frame or a load the scene is only noted for later.
bool World::LoadSceneNow(const std::string& name) {
    if (!SceneRegistry::Contains(name)) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return false;
    }
    if (inFrame_ || loadingScene_) {
        Log::Warn("LoadSceneNow('{}') inside a frame: loading at the end of the frame", name);
        pendingScene_ = name;
        return true;
    }
    DoLoadScene(name);
    return true;
}

void World::DoLoadScene(const std::string& name) {
    const SceneRegistry::Builder* builder = SceneRegistry::Find(name);
    if (builder == nullptr) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return;
    }
    // Keep a copy: a builder may register scenes and so move the one we are running.
    const SceneRegistry::Builder build = *builder;
    loadingScene_ = true;
    // Systems hear the old name while its nodes still exist.
    for (auto& s : systems_) {
        s->SceneUnloading(*this, sceneName_);
    }
    // Empties the queues first, which also frees survivors that were marked for destruction; the
    // loop below touches the scene root only.
    ProcessDestroys();
    while (sceneRoot_->ChildCount() > 0) {
        DestroyNow(*sceneRoot_->Child(sceneRoot_->ChildCount() - 1));
    }
    // The callbacks above may have queued more. References to objects already freed read as null
    // and are skipped.
    ProcessDestroys();
    sceneName_ = name;
    Log::CrashReporter::SetScene(name);
    Log::Info("Scene {}", name);
    {
        // Closing this scope awakes the new components, so systems hear SceneLoaded after Awake
        // and OnEnable. Start waits for the next RunStarts.
        AwakeScope scope(*this);
        try {
            build(*this);
        } catch (const std::exception& e) {
            // A failed build does not undo itself: nodes made before the exception stay and awake,
            // and the load carries on.
            Log::Error("Building scene '{}' failed: {}", name, e.what());
        } catch (...) {
            Log::Error("Building scene '{}' failed", name);
        }
    }
    for (auto& s : systems_) {
        s->SceneLoaded(*this, sceneName_);
    }
    // Cleared last, so a LoadSceneNow from SceneLoaded is noted for later instead of nesting a
    // load.
    loadingScene_ = false;
}

// --- frame --------------------------------------------------------------------------------------

void World::Step(float unscaledDt) {
    if (inFrame_ || loadingScene_) {
        // A frame inside a frame would run every callback twice over half-updated state.
        Log::Error("World::Step called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    Time::BeginFrame(unscaledDt);

    for (auto& s : systems_) {
        s->BeginFrame(*this);
    }
    // Gives components from a scene load or from the events just handled their Start before the
    // first fixed step.
    RunStarts();

    // Fixed steps in game time: the same play at any frame rate, and none while paused.
    fixedAccumulator_ += Time::DeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + kStepSlack >= Time::kFixedStep && steps < Time::kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedStep;
        ++steps;
        // Until LeaveFixedStep, Time::DeltaTime() returns the fixed step, so the frame's own value
        // was added to the accumulator before this loop.
        Time::EnterFixedStep();
        hookLists_.Refresh(*sceneRoot_, *survivorRoot_);
        for (Component* c : hookLists_.FixedUpdaters()) {
            if (c->IsDue(Component::kFixedUpdateHook)) {
                Guarded("FixedUpdate", c, [c] { c->FixedUpdate(Time::kFixedStep); });
            }
        }
        for (auto& s : systems_) {
            s->FixedStep(*this, Time::kFixedStep);
        }
        // A second loop, so every system has finished its FixedStep before the first
        // AfterFixedStep.
        for (auto& s : systems_) {
            s->AfterFixedStep(*this, Time::kFixedStep);
        }
        Time::LeaveFixedStep();
    }
    // At time scale 1 the longest frame, 1/3 s, owes about 20 steps: 8 run, and of the rest only
    // the part below one step is kept.
    if (steps == Time::kMaxFixedStepsPerFrame && fixedAccumulator_ >= Time::kFixedStep) {
        // Too far behind: drop the backlog rather than spiral.
        fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(Time::kFixedStep));
    }
    // The slack lets a step run when the accumulator is a hair short, which leaves a tiny negative
    // rest.
    if (fixedAccumulator_ < 0.0) {
        fixedAccumulator_ = 0.0;
    }
    lastFixedSteps_ = steps;

    // Components created during the fixed steps get their Start before their first Update.
    RunStarts();
    // Fixed in Time::BeginFrame, so a time scale changed during this frame shows from the next
    // one.
    const float dt = Time::DeltaTime();
    // LateUpdate goes to the components live before the Updates, even if an Update changed that.
    hookLists_.Refresh(*sceneRoot_, *survivorRoot_);
    for (Component* c : hookLists_.Updaters()) {
        if (c->IsDue(Component::kUpdateHook)) {
            Guarded("Update", c, [c, dt] { c->Update(dt); });
        }
    }
    for (Component* c : hookLists_.LateUpdaters()) {
        if (c->IsDue(Component::kLateUpdateHook)) {
            Guarded("LateUpdate", c, [c, dt] { c->LateUpdate(dt); });
        }
    }
    for (auto& s : systems_) {
        s->Update(*this, dt);
    }

    // Timers compare against game time, so a time scale of 0 holds them.
    timers_.Run(Time::TimeSinceStart());
    routines_.Run(RoutineScheduler::Pass::Update);
    RunTweens();
    // Comes after the tweens, so a routine waiting for the end of the frame sees this frame's
    // tweened values.
    routines_.Run(RoutineScheduler::Pass::EndOfFrame);

    CloseFrame();
    // By now destroys are done and a requested scene is loaded, so EndFrame sees the new scene.
    for (auto& s : systems_) {
        s->EndFrame(*this);
    }
}

void World::CloseFrame() {
    // Runs while inFrame_ is still set, so destroy callbacks that ask for a flush or a scene are
    // deferred instead of nesting.
    ProcessDestroys();
    inFrame_ = false;
    if (pendingScene_) {
        const std::string next = std::move(*pendingScene_);
        // Emptied before the load, so a scene requested by the builder itself stays pending for
        // the next CloseFrame.
        pendingScene_.reset();
        DoLoadScene(next);
    }
}

// Does not touch the clock, so time and frame count stand still, yet queued destroys and a pending
// scene load still go through.
void World::HoldFrame() {
    if (inFrame_ || loadingScene_) {
        Log::Error("World::HoldFrame called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    for (auto& s : systems_) {
        s->HeldFrame(*this);
    }
    if (frameGate_ != nullptr) {
        Guarded("WhileHeld", nullptr, [this] { frameGate_->WhileHeld(); });
    }
    CloseFrame();
}

void World::SendApplicationFocus(bool hasFocus) {
    std::vector<Component*> live;
    // Gathered before the first call, so a component that goes live during the callbacks misses
    // this message.
    CollectLive(live);
    for (Component* c : live) {
        Guarded("OnApplicationFocus", c, [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
}

void World::SendApplicationPause(bool paused) {
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        Guarded("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::SendApplicationQuit() {
    std::vector<Component*> live;
    CollectLive(live);
    for (Component* c : live) {
        Guarded("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
    }
}

bool World::AskToClose() {
    // Stays false without a guard, or if HoldClose throws before giving an answer, and closing is
    // then allowed.
    bool held = false;
    if (closeGuard_ != nullptr) {
        CloseGuard* guard = closeGuard_;
        Guarded("HoldClose", nullptr, [guard, &held] { held = guard->HoldClose(); });
    }
    return !held;
}

}  // namespace Platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/Engine.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "support/TempDir.h"

namespace TestSupport {

// Drives real scenes the way the headless game does: a fresh World with the standard systems (input,
// physics, silent audio), a seeded run (random numbers and the engine's clock), a fresh cache folder,
// frames of exactly 1/60 s, and fingers that tap and drag the real widgets through the input module.
//
//     TestSupport::Harness h;                 // seed 1
//     ASSERT_TRUE(h.Load("HR_MainMenu"));
//     h.Seconds(2.0);
//     auto* label = h.Get<Platform::Label>("lbl_Name");
class Harness {
public:
    explicit Harness(std::uint64_t seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Platform::World& World() { return *world_; }
    Platform::Engine& Engine() { return *engine_; }
    // The cache folder of this harness (Platform::Files::CacheDir() points here).
    const std::filesystem::path& CacheDir() const { return cache_.Path(); }

    // Loads a registered scene at once. False for an unknown name.
    bool Load(const std::string& scene);

    // Frames step through the world's frame gate as the run loops take them (Engine::StepOrHold):
    // a frame the gate holds is a held frame. Off (the default), every frame steps.
    void HeedFrameGate(bool heed) { heedGate_ = heed; }

    void Frames(int count);
    // Whole frames covering this much time (rounded up).
    void Seconds(double seconds);
    // Frames until `condition` holds or `maxSeconds` have passed; whether it held.
    bool Until(const std::function<bool()>& condition, double maxSeconds);

    // By name anywhere, or by path "Top/Child"; inactive nodes too. nullptr when absent.
    Platform::Node* Find(std::string_view nameOrPath) const;
    // As Find, but a missing node fails the test (throws, so the test stops there).
    Platform::Node& Require(std::string_view nameOrPath) const;
    // The first component of type T on the named node, or nullptr.
    template <typename T>
    T* Get(std::string_view nameOrPath) const {
        Platform::Node* node = Find(nameOrPath);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

    // --- fingers (screen pixels from the top-left, as a device reports them) -------------------
    // Where a finger lands on a node: the centre of its touch collider, else its position.
    Platform::Vec2 ScreenPointOf(const Platform::Node& node) const;
    // A tap on the named node (down one frame, up the next); false (test failure) when absent.
    bool Tap(std::string_view nameOrPath);
    void TapScreen(Platform::Vec2 screen);
    // A drag from the named node to a screen point, or between screen points, moving over `frames`.
    bool Drag(std::string_view nameOrPath, Platform::Vec2 toScreen, int frames = 10);
    void DragScreen(Platform::Vec2 fromScreen, Platform::Vec2 toScreen, int frames = 10);
    // Steps frames until the queued finger script has played out.
    void FinishGestures();

private:
    void OneFrame();

    TempDir cache_;
    bool heedGate_ = false;
    std::unique_ptr<Platform::World> world_;
    std::unique_ptr<Platform::Engine> engine_;
};

}  // namespace TestSupport

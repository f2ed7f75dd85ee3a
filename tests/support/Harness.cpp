/*
 * Builds a world and an engine for one test and steps them frame by frame, with touches fed in
 * through the input module's script queue. Waiting and gestures alike go through OneFrame, so a
 * tap or drag also advances the scene. Input, the cache folder, audio and the clock are
 * process-wide, so two harnesses should not be alive at once.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/app/StandardSystems.h"
#include "platform/audio/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"

namespace TestSupport {

Harness::Harness(std::uint64_t seed)
    : world_(std::make_unique<Platform::World>()), engine_(std::make_unique<Platform::Engine>(*world_)) {
    Platform::Files::SetCacheDir(cache_.Path());
    engine_->UseSeed(seed);
    Platform::Input::Instance().Reset();
    // Headless, as the game's headless mode: sounds "play" for their length without a device.
    Platform::AudioEngine::Instance().UseSilent();
    Platform::AddStandardSystems(*world_);
}

Harness::~Harness() {
    // The engine was built on a reference to the world, so it goes first. The cache path is
    // cleared before the cache_ member deletes its folder.
    engine_->Quit();
    engine_.reset();
    world_.reset();
    Platform::Input::Instance().Reset();
    Platform::Files::SetCacheDir({});
    Platform::Clock::UseSystem();
}

bool Harness::Load(const std::string& scene) {
    return world_->LoadSceneNow(scene);
}

void Harness::OneFrame() {
    if (heedGate_) {
        engine_->StepOrHold();
    } else {
        engine_->StepFrame();
    }
}

// Counts calls, not steps: with the gate heeded, a held frame still uses up one of `count`.
void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        OneFrame();
    }
}

void Harness::Seconds(double seconds) {
    // The small subtraction keeps rounding noise just above a whole number from costing an extra
    // frame. So 2.0 s gives 120 frames, and 0.51 s (30.6) gives 31.
    Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

// Checks before each frame and once more after the last, so 0.05 s means up to three frames and
// four checks. With zero seconds the condition is tested once and no frame runs.
bool Harness::Until(const std::function<bool()>& condition, double maxSeconds) {
    const int limit = static_cast<int>(std::ceil(maxSeconds * 60.0 - 1e-6));
    for (int i = 0; i < limit; ++i) {
        if (condition()) {
            return true;
        }
        OneFrame();
    }
    return condition();
}

Platform::Node* Harness::Find(std::string_view nameOrPath) const {
    return world_->Find(nameOrPath);
}

Platform::Node& Harness::Require(std::string_view nameOrPath) const {
    Platform::Node* node = Find(nameOrPath);
    if (node == nullptr) {
        // ADD_FAILURE records the failure but lets the test run on, so the throw is what stops it.
        ADD_FAILURE() << "No node named '" << nameOrPath << "' in scene '" << world_->SceneName() << "'";
        throw std::runtime_error("missing node " + std::string(nameOrPath));
    }
    return *node;
}

Platform::Vec2 Harness::ScreenPointOf(const Platform::Node& node) const {
    Platform::Vec2 world = node.WorldPosition().XY();
    if (const auto* collider = node.GetComponent<Platform::TouchCollider>()) {
        world = collider->WorldBox().Center();
    }
    return Platform::Camera::Main().WorldToScreen(world);
}

bool Harness::Tap(std::string_view nameOrPath) {
    Platform::Node* node = Find(nameOrPath);
    if (node == nullptr) {
        ADD_FAILURE() << "Nothing to tap: no node named '" << nameOrPath << "'";
        return false;
    }
    TapScreen(ScreenPointOf(*node));
    return true;
}

void Harness::TapScreen(Platform::Vec2 screen) {
    Platform::Input::Instance().QueueTap(screen);
    FinishGestures();
}

bool Harness::Drag(std::string_view nameOrPath, Platform::Vec2 toScreen, int frames) {
    Platform::Node* node = Find(nameOrPath);
    if (node == nullptr) {
        ADD_FAILURE() << "Nothing to drag: no node named '" << nameOrPath << "'";
        return false;
    }
    // The start point is worked out once, before any frame runs, so a node that moves during the
    // drag is not followed.
    DragScreen(ScreenPointOf(*node), toScreen, frames);
    return true;
}

void Harness::DragScreen(Platform::Vec2 fromScreen, Platform::Vec2 toScreen, int frames) {
    Platform::Input::Instance().QueueDrag({fromScreen, toScreen}, frames);
    FinishGestures();
}

void Harness::FinishGestures() {
    // Each scripted step is applied at the start of a frame.
    while (Platform::Input::Instance().ScriptPending()) {
        OneFrame();
    }
}

}  // namespace TestSupport

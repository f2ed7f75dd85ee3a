/*
 * Shared helpers for the scene tests: a component that records its lifecycle calls, an empty one
 * to own routines, and a fixed-step driver. Tests compare the journal's log with an exact list of
 * calls and hang their own code on its callbacks.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

// A component that writes every lifecycle call into a shared journal, "name:Hook".
class Journal : public Platform::Component {
public:
    // Keeps a reference, so the vector must outlive the component, including its OnDestroy.
    explicit Journal(std::vector<std::string>& log) : log_(log) {}

    std::function<void()> onAwake;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override {
        // Noted before the callback runs, so anything the callback logs comes after the hook's own
        // entry.
        Note("Awake");
        if (onAwake) {
            onAwake();
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate(float) override { ++fixedUpdates; }
    void Update(float) override {
        // Updates are counted, not noted, so the log does not depend on how many frames were
        // stepped.
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) {
            onDestroy();
        }
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) { log_.push_back(Name() + ":" + what); }
    std::vector<std::string>& log_;
};

// A bare component for routines and timers.
class Host : public Platform::Component {};

// Sixty steps make one second of game time at time scale 1.
constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(Platform::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
    }
}

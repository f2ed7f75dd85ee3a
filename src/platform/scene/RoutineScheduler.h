#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"

namespace Platform {

class Component;

// Owns every started routine and resumes them in start order: once per frame after Update (the
// routine pass) and once at the end of the frame (EndOfFrame waits). Used through Component.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    enum class Pass { Update, EndOfFrame };

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void Run(Pass pass);
    // Routines alive (for tests and leak checks).
    std::size_t Count() const;
    void Clear();

    // True while the end-of-frame pass runs: an EndOfFrame wait from there means the next frame.
    static bool InEndOfFramePass();

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Routine routine;
        bool stopped = false;
        bool running = false;
    };

    // What the live routines wait for, gathered by the last pass that ran and by every start since,
    // so a pass that can find no routine ready is skipped. A stop leaves it as it is: it may only
    // make a pass look early, never skip one that has work.
    struct Wakes {
        double firstSeconds = std::numeric_limits<double>::infinity();  // earliest game-time wait
        bool everyFrame = false;  // next frame, a condition or real time: checked in every pass
        bool endOfFrame = false;
    };

    void Advance(Entry& entry, Pass pass);
    void NoteWait(const Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    Wakes wakes_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // nested passes or first steps in progress: no compaction then
    bool dirty_ = false;
};

}  // namespace Platform

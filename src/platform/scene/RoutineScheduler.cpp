/*
 * Keeps started routines in entries_ and resumes those whose wait is over, in an update pass and
 * an end-of-frame pass. Start runs the first step, Run later calls Advance on the entries, and
 * Finish destroys a routine that has ended or was stopped. Resumed code may call back in here, so
 * depth_ counts the nesting and Compact is called only when it is zero. wakes_ sums up what the
 * waiting routines need, which lets Run return early when nothing can be due.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Time.h"

namespace Platform {

namespace {

// Shared by all schedulers, because the EndOfFrame awaiter has no scheduler at hand when it picks
// its earliest frame.
bool endOfFramePass = false;

// Clock readings may land a hair short of the target after summing float frame times.
constexpr double kTimeSlack = 1e-6;

// An exception_ptr gives no direct access to its exception, so it is rethrown to read the message.
// It must not be null.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

bool RoutineScheduler::InEndOfFramePass() {
    return endOfFramePass;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // Entries live behind unique_ptr, so this reference survives entries_ growing when the first
    // step starts further routines.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{e.id};

    // The first step runs at once, inside the caller's frame phase.
    ++depth_;
    e.running = true;
    e.routine.GetHandle().resume();
    e.running = false;
    --depth_;
    if (e.stopped || e.routine.Done()) {
        Finish(e);
    } else {
        NoteWait(e);
    }
    if (depth_ == 0) {
        Compact();
    }
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) {
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.id == handle.id && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
            // A routine stopping itself is destroyed once it has suspended.
            if (!e.running) {
                Finish(e);
            }
            break;
        }
    }
    if (depth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Finish can run destructors that call back in; the raised depth keeps them from compacting
    // entries_ and shifting the indexes of this loop.
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner == &owner && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
            if (!e.running) {
                Finish(e);
            }
        }
    }
    --depth_;
    if (depth_ == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->id == handle.id && !e->stopped && e->routine.Valid() && !e->routine.Done();
    });
}

void RoutineScheduler::Run(Pass pass) {
    const bool outermost = depth_ == 0;
    if (outermost) {
        // With no every-frame waiters and firstSeconds at 12.5, an update at 12.3 returns here
        // without touching an entry. The slack matches the one in Ready, so a routine that is due
        // is not skipped.
        const bool idle = pass == Pass::Update ? !wakes_.everyFrame &&
                                                     Time::TimeSinceStart() + kTimeSlack < wakes_.firstSeconds
                                               : !wakes_.endOfFrame;
        if (idle) {
            return;
        }
        wakes_ = {};
    }
    const bool wasEnd = endOfFramePass;
    endOfFramePass = pass == Pass::EndOfFrame;
    ++depth_;
    // Routines started during the pass already ran their first step; they wait for the next one.
    const std::size_t count = entries_.size();
    // Indexes rather than iterators, since a resumed routine may call Start and reallocate
    // entries_. Nothing is erased while depth_ is above zero, so count stays within range.
    for (std::size_t i = 0; i < count; ++i) {
        Advance(*entries_[i], pass);
        NoteWait(*entries_[i]);
    }
    --depth_;
    endOfFramePass = wasEnd;
    if (depth_ == 0) {
        Compact();
    }
}

namespace {

bool Ready(Routine::promise_type& p, RoutineScheduler::Pass pass) {
    const auto frame = Time::FrameCount();
    // Holds back even a zero-second wait: set in frame 10, it is first considered in frame 11.
    if (frame < p.earliestFrame) {
        return false;
    }
    if (pass == RoutineScheduler::Pass::EndOfFrame) {
        return p.wait == Routine::Wait::EndOfFrame;
    }
    switch (p.wait) {
        case Routine::Wait::Seconds:
            return Time::TimeSinceStart() + kTimeSlack >= p.resumeAt;
        case Routine::Wait::RealSeconds:
            return Time::UnscaledTimeSinceStart() + kTimeSlack >= p.resumeAt;
        case Routine::Wait::Until:
            return !p.condition || p.condition();
        case Routine::Wait::EndOfFrame:
        case Routine::Wait::Child:
            return false;
        case Routine::Wait::None:
        case Routine::Wait::Frames:
            return true;
    }
    return false;
}

}  // namespace

void RoutineScheduler::Advance(Entry& e, Pass pass) {
    if (e.stopped || e.running || !e.routine.Valid() || e.routine.Done()) {
        return;
    }
    const Routine::Handle root = e.routine.GetHandle();
    ++depth_;
    e.running = true;
    // Each resume sets a new wait that cannot be met in the same pass, so this ends quickly.
    while (!e.stopped && !root.done()) {
        // Only the innermost awaited routine has a wait that can be met; those above it are in
        // Wait::Child. If the root awaits A and A awaits B, B is the one tested and resumed.
        Routine::Handle leaf = root;
        while (leaf.promise().child) {
            leaf = leaf.promise().child;
        }
        bool ready = false;
        try {
            ready = Ready(leaf.promise(), pass);
        } catch (...) {
            // A failing wait condition ends the routine like any exception inside it.
            root.promise().error = std::current_exception();
            e.stopped = true;
            break;
        }
        if (!ready) {
            break;
        }
        // Cleared before the resume, because the routine writes its next wait into this same
        // promise while it runs.
        leaf.promise().wait = Routine::Wait::None;
        leaf.promise().condition = nullptr;
        leaf.resume();
        // A finished child hands control back to its parent in the same pass.
        while (leaf.done() && leaf != root && !e.stopped) {
            Routine::Handle parent = leaf.promise().parent;
            // Unlinked first, since the parent may await another routine in this step and set
            // child anew. If the parent finishes too, the loop carries on to its own parent.
            parent.promise().child = {};
            parent.promise().wait = Routine::Wait::None;
            leaf = parent;
            parent.resume();
        }
    }
    e.running = false;
    --depth_;
    if (e.stopped || root.done()) {
        Finish(e);
    }
}

void RoutineScheduler::NoteWait(const Entry& e) {
    if (e.stopped || !e.routine.Valid() || e.routine.Done()) {
        return;
    }
    // Reached from a nested Run: the routine has not settled on its next wait, so the next update
    // pass must not be skipped.
    if (e.running) {
        wakes_.everyFrame = true;
        return;
    }
    Routine::Handle leaf = e.routine.GetHandle();
    while (leaf.promise().child) {
        leaf = leaf.promise().child;
    }
    const Routine::promise_type& p = leaf.promise();
    switch (p.wait) {
        case Routine::Wait::Seconds:
            wakes_.firstSeconds = std::min(wakes_.firstSeconds, p.resumeAt);
            break;
        case Routine::Wait::EndOfFrame:
            wakes_.endOfFrame = true;
            break;
        // Includes RealSeconds, because the idle test in Run compares game time only, and that can
        // stand still while unscaled time advances.
        default:
            wakes_.everyFrame = true;
            break;
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.routine.Valid()) {
        // Reading the root's error is enough: a child's exception is rethrown in its parent by
        // await_resume and climbs to the root unless caught on the way.
        const auto error = e.routine.GetHandle().promise().error;
        if (error) {
            Log::Error("Routine of '{}' ended by an exception: {}",
                       e.owner != nullptr ? e.owner->Name() : "?", Describe(error));
        }
    }
    e.stopped = true;
    dirty_ = true;
    // Destroying the frame destroys the frames of the children it was awaiting too. Destructors of
    // its locals may call back in here, so no entry is erased meanwhile.
    ++depth_;
    { Routine done = std::move(e.routine); }
    --depth_;
}

void RoutineScheduler::Compact() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Clear() {
    // Entries are moved out before they are destroyed, so destructors that call back in find a
    // valid, empty list. The loop repeats in case they started new routines.
    while (!entries_.empty()) {
        auto old = std::move(entries_);
        entries_.clear();
        old.clear();
    }
    dirty_ = false;
    wakes_ = {};
}

}  // namespace Platform

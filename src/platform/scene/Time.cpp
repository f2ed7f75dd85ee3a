/*
 * Advances the process-wide clock: each frame's raw step is clamped, scaled into game time and
 * added to both totals.
 */
#include "platform/scene/Time.h"

#include <algorithm>

namespace Platform {

namespace {
int playSpeed = 1;
}  // namespace

void Time::SetPlaySpeed(int framesPerFrame) {
    playSpeed = std::clamp(framesPerFrame, 1, 8);
}

int Time::PlaySpeed() {
    return playSpeed;
}

void Time::SetTimeScale(float scale) {
    clock_.timeScale = std::max(0.0f, scale);
}

// Puts the time scale back to 1 too; the play speed lives outside the clock state and stays.
void Time::Reset() {
    clock_ = ClockState{};
}

void Time::BeginFrame(float unscaledDt) {
    auto& s = clock_;
    // A 0.5 s stall counts as 1/3 s, in unscaled time too.
    s.unscaledDeltaTime = std::clamp(unscaledDt, 0.0f, kMaxDeltaTime);
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    ++s.frameCount;
}

void Time::EnterFixedStep() {
    clock_.inFixedStep = true;
}
void Time::LeaveFixedStep() {
    clock_.inFixedStep = false;
}

}  // namespace Platform

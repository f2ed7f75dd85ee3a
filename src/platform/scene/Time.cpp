#include "platform/scene/Time.h"

#include <algorithm>

namespace Platform {

namespace {

struct ClockState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

float Time::DeltaTime() {
    const auto& s = State();
    return s.inFixedStep ? kFixedStep : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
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
    State().timeScale = std::max(0.0f, scale);
}
double Time::TimeSinceStart() {
    return State().time;
}
double Time::UnscaledTimeSinceStart() {
    return State().unscaledTime;
}
float Time::FixedDeltaTime() {
    return kFixedStep;
}
std::int64_t Time::FrameCount() {
    return State().frameCount;
}
bool Time::InFixedStep() {
    return State().inFixedStep;
}

void Time::Reset() {
    State() = ClockState{};
}

void Time::BeginFrame(float unscaledDt) {
    auto& s = State();
    s.unscaledDeltaTime = std::clamp(unscaledDt, 0.0f, kMaxDeltaTime);
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    ++s.frameCount;
}

void Time::EnterFixedStep() {
    State().inFixedStep = true;
}
void Time::LeaveFixedStep() {
    State().inFixedStep = false;
}

}  // namespace Platform

// Stands in for Box2D's own b2_timer.cpp when the game builds Box2D from its source package.
// Box2D times every part of each world step for b2World::GetProfile(), reading the clock about
// eighteen times a step; the game never reads that profile, so the timer does nothing here. The
// class stays exactly as its header declares it.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

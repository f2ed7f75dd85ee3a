#pragma once

#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace Platform {

// How an effect looks and moves, as a designer sets it up in a scene builder. Distances are the
// node's local units, times game seconds, angles degrees counter-clockwise (90 = up).
struct ParticleSettings {
    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 0;
    };

    int maxParticles = 64;  // the pool: never more alive at once, nothing allocated while playing
    float duration = 1.0f;  // one emission cycle
    bool looping = true;
    bool playOnAwake = true;     // plays whenever the component becomes active
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;

    float lifetime = 1.0f;
    float lifetimeJitter = 0.0f;  // +- fraction of the lifetime
    float startSpeed = 100.0f;
    float speedJitter = 0.0f;  // +- fraction of the speed
    float direction = 90.0f;
    float spread = 30.0f;          // the whole cone; 360 throws every way
    float shapeRadius = 0.0f;      // particles start anywhere within this circle
    float gravityModifier = 0.0f;  // times 981 units/s^2 towards the screen's bottom

    float startSize = 20.0f;
    float endSizeScale = 1.0f;  // size at the end of life, as a factor of startSize
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::string sprite;  // empty: a round dot
};

}  // namespace Platform

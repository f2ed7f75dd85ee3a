/*
 * Steps a pool of particles whose first alive_ entries are the live ones. Play starts an emission
 * cycle; each Simulate call then ages and moves what is alive before it fires due bursts and the
 * steady rate, so new particles stay at age 0 until the next step. The random draws come from one
 * generator, so the same seed and calls repeat the same pattern. Until Reserve has given the pool
 * room, emitted particles are dropped.
 */
#include "platform/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

void ParticleSimulation::Reserve(int maxParticles) {
    const auto size = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (size != pool_.size()) {
        pool_.resize(size);
        alive_ = std::min(alive_, static_cast<int>(size));
    }
}

void ParticleSimulation::Play() {
    playing_ = true;
    if (emitting_) {
        return;
    }
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    firstStep_ = true;
}

void ParticleSimulation::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) {
        Clear();
    }
}

float ParticleSimulation::Random01() {
    // xorshift32: small, fast and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulation::EmitOne(const ParticleSettings& s) {
    if (alive_ >= static_cast<int>(pool_.size())) {
        return;
    }
    Particle& p = pool_[static_cast<std::size_t>(alive_++)];
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    Vec2 at;
    if (s.shapeRadius > 0.0f) {
        // The square root spreads starts evenly over the area: a quarter of the draws fall below
        // 0.25 and land within half the radius, which is a quarter of the circle.
        const float r = s.shapeRadius * std::sqrt(Random01());
        const float a = 2.0f * std::numbers::pi_v<float> * Random01();
        at = {r * std::cos(a), r * std::sin(a)};
    }
    const float angle = (s.direction + (Random01() - 0.5f) * s.spread) * kDegrees;
    const float speed = s.startSpeed * (1.0f + (Random01() * 2.0f - 1.0f) * s.speedJitter);
    p.position = at;
    p.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
    p.age = 0.0f;
    // The floor keeps the lifetime above zero even at full jitter, so age can be divided by it.
    p.lifetime = std::max(s.lifetime * (1.0f + (Random01() * 2.0f - 1.0f) * s.lifetimeJitter), 1e-3f);
}

void ParticleSimulation::Emit(const ParticleSettings& settings, int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne(settings);
    }
}

void ParticleSimulation::FireBursts(const ParticleSettings& s, float from, float to) {
    // Bursts whose time lies in [from, to); the very first step of a cycle includes time 0.
    for (const auto& b : s.bursts) {
        if (b.time >= from && b.time < to) {
            Emit(s, b.count);
        }
    }
}

void ParticleSimulation::Simulate(const ParticleSettings& s, float dt, Vec2 gravity) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(dt > 0.0f)) {
        return;
    }
    // Age and move the live ones; the dead swap with the last live one.
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The particle moved in here has not been stepped yet, so i stays put and the next
            // pass handles it.
            p = pool_[static_cast<std::size_t>(--alive_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        const float duration = std::max(s.duration, 1e-3f);
        float from = cycleTime_;
        float to = cycleTime_ + dt;
        if (firstStep_) {
            from = -1.0f;  // a burst at 0 goes off in the first step
            firstStep_ = false;
        }
        if (to < duration) {
            FireBursts(s, from, to);
            cycleTime_ = to;
        } else {
            FireBursts(s, from, duration);
            if (s.looping) {
                // With duration 1, cycleTime_ 0.9 and dt 0.3, bursts in [0.9, 1) fire first, then
                // the new cycle starts at 0.2 and fires those before 0.2.
                cycleTime_ = std::fmod(to, duration);
                FireBursts(s, -1.0f, cycleTime_);
            } else {
                cycleTime_ = duration;
                emitting_ = false;
            }
        }
        emitCarry_ += s.rateOverTime * dt;
        // At 10 particles per second and steps of 0.016 s the carry grows by 0.16, so the seventh
        // step reaches 1.12, spawns one and keeps 0.12.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(s, n);
    }
    if (playing_ && !emitting_ && !s.looping && alive_ == 0) {
        playing_ = false;  // a once cycle is over when its last particle dies
    }
}

}  // namespace Platform

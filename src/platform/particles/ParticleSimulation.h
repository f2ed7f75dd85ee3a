#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/ParticleSettings.h"
#include "platform/scene/Math.h"

namespace Platform {

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// The particles of one effect, in a pool sized once (Reserve). The live ones are kept at the front
// of the pool, so stepping and drawing walk only them and nothing is allocated frame to frame.
class ParticleSimulation {
public:
    static constexpr float kGravity = 981.0f;  // local units/s^2: 9.81 m/s^2 at 0.01 m a unit

    explicit ParticleSimulation(std::uint32_t seed = 1) : rng_(seed != 0 ? seed : 1) {}

    // Sizes the pool (the only allocation); live particles beyond the new size are dropped.
    void Reserve(int maxParticles);
    int Capacity() const { return static_cast<int>(pool_.size()); }

    // Starts an emission cycle from its beginning; does nothing while already emitting.
    void Play();
    // Stops emitting; live particles run out their lives unless cleared.
    void Stop(bool clear);
    void Clear() { alive_ = 0; }
    void Reseed(std::uint32_t seed) { rng_ = seed != 0 ? seed : 1; }

    bool IsEmitting() const { return emitting_; }
    // Played and not stopped; a cycle played once ends by itself when its last particle dies.
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return emitting_ || alive_ > 0; }
    int AliveCount() const { return alive_; }
    const Particle& At(int i) const { return pool_[static_cast<std::size_t>(i)]; }

    // Spawns up to count particles at once (those that find no room in the pool are dropped).
    void Emit(const ParticleSettings& settings, int count);
    // Ages, moves and spawns. gravity is the acceleration in the effect's own space (the component
    // turns the screen's "down" into it, so a mirrored effect still falls down the screen).
    void Simulate(const ParticleSettings& settings, float dt, Vec2 gravity);

private:
    float Random01();
    void EmitOne(const ParticleSettings& settings);
    void FireBursts(const ParticleSettings& settings, float from, float to);

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitting_ = false;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool firstStep_ = false;
    std::uint32_t rng_;
};

}  // namespace Platform

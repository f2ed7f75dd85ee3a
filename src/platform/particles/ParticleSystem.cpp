#include "platform/particles/ParticleSystem.h"

#include <cmath>
#include <functional>

#include "platform/render/RenderContext.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {
// Colour and size move in 16 steps over a life: the software renderer bakes each tint and size
// into its own raster, and a few steps look the same as a smooth ramp at particle sizes.
constexpr float kLifeSteps = 16.0f;
}  // namespace

void ParticleSystem::Show() {
    GetNode()->SetActive(true);
}

void ParticleSystem::Hide() {
    GetNode()->SetActive(false);
}

void ParticleSystem::Play() {
    simulation_.Reserve(settings_.maxParticles);
    if (!simulation_.IsEmitting()) {
        // A different pattern for every effect and play, yet the same in every run of a seeded game.
        const auto seed =
            static_cast<std::uint32_t>(std::hash<std::string>{}(GetNode()->Name()) ^
                                       static_cast<std::size_t>(Time::FrameCount() * 2654435761u));
        simulation_.Reseed(seed);
    }
    simulation_.Play();
}

void ParticleSystem::Stop(bool clear) {
    simulation_.Stop(clear);
}

void ParticleSystem::Emit(int count) {
    simulation_.Reserve(settings_.maxParticles);
    simulation_.Emit(settings_, count);
}

void ParticleSystem::OnEnable() {
    if (settings_.playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    simulation_.Stop(true);
}

void ParticleSystem::Update(float dt) {
    if (GetWorld().Drawn()) {
        Simulate(dt);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Gravity pulls towards the screen's bottom whatever the node's mirror: turn world "down" into
    // the node's own axes.
    Vec2 gravity;
    if (settings_.gravityModifier != 0.0f) {
        const Vec3 scale = GetNode()->WorldScale();
        gravity.y =
            scale.y != 0.0f ? -ParticleSimulation::kGravity * settings_.gravityModifier / scale.y : 0.0f;
    }
    simulation_.Simulate(settings_, dt, gravity);
}

void ParticleSystem::Draw(RenderContext& context) {
    const int n = simulation_.AliveCount();
    for (int i = 0; i < n; ++i) {
        const Particle& p = simulation_.At(i);
        const float life = std::floor(std::min(p.age / p.lifetime, 1.0f) * kLifeSteps) / kLifeSteps;
        const Color color = Color::Lerp(settings_.startColor, settings_.endColor, life);
        const float size = std::round(settings_.startSize * (1.0f + (settings_.endSizeScale - 1.0f) * life));
        if (size <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        const Affine2D at = context.Local(p.position);
        if (settings_.sprite.empty()) {
            context.FillCircle(at, size * 0.5f, color);
        } else {
            SpriteStyle style;
            style.color = color;
            context.DrawSprite(settings_.sprite, at, {size, size}, style);
        }
    }
}

}  // namespace Platform

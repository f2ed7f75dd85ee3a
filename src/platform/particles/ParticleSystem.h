#pragma once

#include "platform/particles/ParticleSettings.h"
#include "platform/particles/ParticleSimulation.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"

namespace Platform {

// A particle effect on a node: emits in the node's space (it follows the node), runs in game time,
// and draws its particles as sprites (or dots) tinted from the start to the end colour over their
// lives. Settings may be changed at any time; a new pool size takes effect at the next Play.
class ParticleSystem : public Component, public Drawable {
public:
    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    void SetSettings(const ParticleSettings& settings) { settings_ = settings; }

    float GravityModifier() const { return settings_.gravityModifier; }
    void SetGravityModifier(float modifier) { settings_.gravityModifier = modifier; }

    // Shown = the effect's node is active.
    void Show();
    void Hide();

    void Play();
    void Stop(bool clear = false);
    void Clear() { simulation_.Clear(); }
    void Emit(int count);
    bool IsPlaying() const { return simulation_.IsPlaying(); }
    bool IsEmitting() const { return simulation_.IsEmitting(); }
    bool IsAlive() const { return simulation_.IsAlive(); }
    int ParticleCount() const { return simulation_.AliveCount(); }
    const ParticleSimulation& Simulation() const { return simulation_; }

    // One step of the effect in game seconds (Update calls it every frame).
    void Simulate(float dt);

    void Draw(RenderContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Nothing but drawing reads the particles, so a world that is never drawn does not move them.
    void Update(float dt) override;

private:
    ParticleSettings settings_;
    ParticleSimulation simulation_;
};

}  // namespace Platform

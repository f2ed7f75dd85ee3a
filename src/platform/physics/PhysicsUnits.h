#pragma once

// Units shared by the lane physics.
//
// Bodies live in lane units (the lane's local UI units); Box2D works in metres, one lane unit
// being 0.01 m, so a bull of 35 x 60 units is a 0.35 x 0.6 m box: well inside the size range the
// solver is tuned for.
//
// Forces are given in lane force units. A body whose lane-axis velocity is cleared at every fixed
// step (as the bulls' bodies are) starts each step from rest, so under a constant force F and mass
// m it moves exactly F / m lane units per 60 Hz step, that is 60 * F / m lane units per second
// (force 120, mass 50: 2.4 units a step, 144 units a second). Two bodies pushing into each other
// share one velocity after the contact solve: (F1 - F2) / (m1 + m2) units a step, so a heavier or
// harder-pushing chain wins, as the battle expects. One lane force unit is therefore
// 0.01 m * 60^2 / s^2 * kg = 36 N; the factor is constant so a force means the same at any step.
namespace Platform::Physics {

inline constexpr float kMetresPerUnit = 0.01f;
inline constexpr float kUnitsPerMetre = 100.0f;
inline constexpr float kStepsPerSecond = 60.0f;
inline constexpr float kNewtonsPerForceUnit = kMetresPerUnit * kStepsPerSecond * kStepsPerSecond;

}  // namespace Platform::Physics

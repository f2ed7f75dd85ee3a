#pragma once

namespace Platform {

// A small scene that shows each kind of thing the engine draws — sprites, labels, a bar, a
// skeleton mid-animation and particles — so a screenshot tells at a glance that the engine works.
// Registered under the scene name "EngineShowcase".
class EngineShowcase {
public:
    static constexpr const char* kSceneName = "EngineShowcase";
    static void Register();
};

}  // namespace Platform

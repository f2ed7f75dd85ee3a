#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class World;

// Scenes are built in C++: one builder per scene name creates the nodes, widgets and components
// and wires their fields. The registry is process-wide so each module registers its own scenes.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    // Replaces an earlier builder of the same name.
    static void Register(const std::string& name, Builder builder);
    static bool Contains(const std::string& name);
    static const Builder* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace Platform

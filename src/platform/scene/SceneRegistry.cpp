/*
 * Keeps scene builders in one name-sorted map and hands out pointers into it.
 */
#include "platform/scene/SceneRegistry.h"

#include <map>

namespace Platform {

namespace {
// Built on first use, so a registration from another file's static initialiser finds a constructed
// map.
std::map<std::string, SceneRegistry::Builder>& Builders() {
    static std::map<std::string, SceneRegistry::Builder> builders;
    return builders;
}
}  // namespace

void SceneRegistry::Register(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneRegistry::Contains(const std::string& name) {
    return Builders().count(name) > 0;
}

// The pointer reaches into the map: registering the name again changes the builder behind it, and
// Clear ends its life.
const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) {
    auto it = Builders().find(name);
    return it != Builders().end() ? &it->second : nullptr;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders()) {
        names.push_back(name);
    }
    return names;
}

void SceneRegistry::Clear() {
    Builders().clear();
}

}  // namespace Platform

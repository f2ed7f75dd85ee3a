/*
 * Keeps one map from path to Prefab in a function-local static, so it exists whenever Register is
 * first called, even during static initialisation.
 */
#include "platform/scene/PrefabRegistry.h"

#include <map>

namespace Platform {

namespace {
std::map<std::string, Prefab>& Prefabs() {
    static std::map<std::string, Prefab> prefabs;
    return prefabs;
}
}  // namespace

void PrefabRegistry::Register(const std::string& path, Prefab prefab) {
    Prefabs()[path] = std::move(prefab);
}

Prefab PrefabRegistry::Find(const std::string& path) {
    auto it = Prefabs().find(path);
    return it != Prefabs().end() ? it->second : Prefab{};
}

void PrefabRegistry::Clear() {
    Prefabs().clear();
}

}  // namespace Platform

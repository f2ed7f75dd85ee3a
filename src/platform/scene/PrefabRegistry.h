#pragma once

#include <string>

#include "platform/scene/Prefab.h"

namespace Platform {

// Templates that code loads by a resource-like path ("Prefabs/Bull"), registered by the module that
// builds them. Process-wide, like the scene registry.
class PrefabRegistry {
public:
    // Replaces an earlier template of the same path.
    static void Register(const std::string& path, Prefab prefab);
    // The template of that path, or an empty one.
    static Prefab Find(const std::string& path);
    static void Clear();
};

}  // namespace Platform

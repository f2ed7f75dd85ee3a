#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Ref.h"

namespace Orlo::Core {

// Reusable copies of templates: instead of making and destroying copies, callers take an
// inactive copy from the template's pool (Spawn) and give it back (Recycle). One component holds
// every pool; its copies wait, inactive, under its own node. (The engine's nodes have no
// rotation, so the spawn forms take a position only.)
class SceneObjectPool : public Platform::Component {
public:
    enum class StartupPoolMode { Awake = 0, Start = 1, CallManually = 2 };

    struct StartupPool {
        int size = 0;
        Platform::Prefab prefab;
    };

    // Set up in the scene.
    StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
    std::vector<StartupPool> startupPools;

    // The pool component: the live one, one found in the scene, else a new scene object named
    // "SceneObjectPool" at the origin with unit scale.
    static SceneObjectPool& instance();

    // Once only: CreatePool for every startup entry.
    static void CreateStartupPools();
    // An empty template, or one that has a pool already, changes nothing. Otherwise an empty pool
    // is registered and filled with initialPoolSize inactive copies named after the template with
    // 1, 2, 3 ... under the pool's node.
    static void CreatePool(const Platform::Prefab& prefab, int initialPoolSize);

    // A live copy from the front of the template's pool (destroyed copies skipped), or a new copy
    // when none is left, placed under `parent` (nullptr: top level) at the position (world
    // coordinates with isWorld), activated and recorded as spawned. A template without a pool
    // gives a new copy placed the same way and not recorded.
    static Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Node* parent,
                                 Platform::Vec3 position, bool isWorld = false);
    static Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Node* parent = nullptr);
    static Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Vec3 position);
    // From the pooled template of that name, else from the template registered under `path`
    // (nullptr, logged, when there is neither).
    static Platform::Node* Spawn(const std::string& name, const std::string& path, Platform::Node* parent,
                                 Platform::Vec3 position);

    // A spawned copy goes back to its pool (appended, inactive, under the pool's node); anything
    // else is destroyed.
    static void Recycle(Platform::Node* obj);
    static void RecycleAll(const Platform::Prefab& prefab);
    static void RecycleAll();

    static bool IsSpawned(const Platform::Node* obj);
    // Live copies waiting in the template's pool (0 without a pool).
    static int CountPooled(const Platform::Prefab& prefab);
    static int CountSpawned(const Platform::Prefab& prefab);
    static int CountAllPooled();
    // Fills `list` (emptied first unless appendList) with the template's pooled / spawned copies.
    static std::vector<Platform::Node*>& GetPooled(const Platform::Prefab& prefab,
                                                   std::vector<Platform::Node*>& list,
                                                   bool appendList = false);
    static std::vector<Platform::Node*>& GetSpawned(const Platform::Prefab& prefab,
                                                    std::vector<Platform::Node*>& list,
                                                    bool appendList = false);

    // Typed forms: the component T of the copy.
    template <typename T>
    static T* Spawn(const Platform::Prefab& prefab, Platform::Node* parent, Platform::Vec3 position,
                    bool isWorld = false) {
        Platform::Node* copy = Spawn(prefab, parent, position, isWorld);
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
    template <typename T>
    static void Recycle(T* component) {
        if (component != nullptr) {
            Recycle(component->GetNode());
        }
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct SpawnedEntry {
        Platform::Ref<Platform::Node> node;
        Platform::Prefab prefab;
    };

    static void Place(Platform::Node& copy, Platform::Node* parent, Platform::Vec3 position, bool isWorld);
    void RecycleEntry(Platform::Node* obj, const Platform::Prefab& prefab);
    void Purge(std::vector<Platform::Ref<Platform::Node>>& pool) const;

    std::unordered_map<Platform::Prefab, std::vector<Platform::Ref<Platform::Node>>, Platform::PrefabHash>
        pooledObjects;
    std::unordered_map<const Platform::Node*, SpawnedEntry> spawnedObjects;
    std::vector<Platform::Node*> tempList;
    bool startupPoolsCreated = false;
};

// The pool's operations as calls on a template or a copy: Spawn(prefab, ...), Recycle(node).
namespace SceneObjectPoolExtensions {

inline void CreatePool(const Platform::Prefab& prefab, int initialPoolSize = 0) {
    SceneObjectPool::CreatePool(prefab, initialPoolSize);
}
inline Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Node* parent = nullptr) {
    return SceneObjectPool::Spawn(prefab, parent);
}
inline Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Node* parent, Platform::Vec3 position,
                             bool isWorld = false) {
    return SceneObjectPool::Spawn(prefab, parent, position, isWorld);
}
inline Platform::Node* Spawn(const Platform::Prefab& prefab, Platform::Vec3 position) {
    return SceneObjectPool::Spawn(prefab, position);
}
inline void Recycle(Platform::Node* obj) {
    SceneObjectPool::Recycle(obj);
}
template <typename T>
void Recycle(T* component) {
    SceneObjectPool::Recycle(component);
}
inline void RecycleAll(const Platform::Prefab& prefab) {
    SceneObjectPool::RecycleAll(prefab);
}
inline bool IsSpawned(const Platform::Node* obj) {
    return SceneObjectPool::IsSpawned(obj);
}
inline int CountPooled(const Platform::Prefab& prefab) {
    return SceneObjectPool::CountPooled(prefab);
}
inline int CountSpawned(const Platform::Prefab& prefab) {
    return SceneObjectPool::CountSpawned(prefab);
}
inline std::vector<Platform::Node*>& GetPooled(const Platform::Prefab& prefab,
                                               std::vector<Platform::Node*>& list, bool appendList = false) {
    return SceneObjectPool::GetPooled(prefab, list, appendList);
}
inline std::vector<Platform::Node*>& GetSpawned(const Platform::Prefab& prefab,
                                                std::vector<Platform::Node*>& list, bool appendList = false) {
    return SceneObjectPool::GetSpawned(prefab, list, appendList);
}

}  // namespace SceneObjectPoolExtensions

}  // namespace Orlo::Core

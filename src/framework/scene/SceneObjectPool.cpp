/*
 * Hands out copies of templates and takes them back, so that one copy can serve many times. The
 * public calls reach their shared state through instance(), which finds or makes the component
 * that holds it. pooledObjects lists the waiting copies of each template, and spawnedObjects maps
 * the address of a copy in use to its template. Spawn moves a copy from the first map to the
 * second, and RecycleEntry moves it back. CreatePool has to come before Spawn for this to work,
 * since copies of a template without a pool are not recorded.
 */
#include "framework/scene/SceneObjectPool.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/PrefabRegistry.h"
#include "platform/scene/World.h"

namespace Orlo::Core {

namespace {

// Returned by reference so that instance(), Awake and OnDestroy all set or clear the same holder.
Platform::Ref<SceneObjectPool>& Current() {
    static Platform::Ref<SceneObjectPool> pool;
    return pool;
}

// A node that is being destroyed can still be reached through its reference, so a non-null pointer
// alone does not make it usable.
bool Live(const Platform::Ref<Platform::Node>& node) {
    const Platform::Node* n = node.Get();
    return n != nullptr && !n->IsDestroying();
}

}  // namespace

SceneObjectPool& SceneObjectPool::instance() {
    if (SceneObjectPool* live = Current().Get(); live != nullptr && !live->IsDestroying()) {
        return *live;
    }
    Platform::World& world = Platform::World::Current();
    SceneObjectPool* pool = world.FindComponent<SceneObjectPool>();
    if (pool == nullptr || pool->IsDestroying()) {
        Platform::Node* node = world.CreateNode("SceneObjectPool");
        node->SetLocalPosition(Platform::Vec3::Zero());
        node->SetLocalScale(Platform::Vec3::One());
        pool = node->AddComponent<SceneObjectPool>();
    }
    Current() = pool;
    return *pool;
}

// The holder is claimed before any pool is made, because CreateStartupPools calls instance(),
// which would otherwise have to search the world. A second component leaves the first one in the
// holder.
void SceneObjectPool::Awake() {
    if (Current().Get() == nullptr) {
        Current() = this;
    }
    if (startupPoolMode == StartupPoolMode::Awake) {
        CreateStartupPools();
    }
}

void SceneObjectPool::Start() {
    if (startupPoolMode == StartupPoolMode::Start) {
        CreateStartupPools();
    }
}

// Only the remembered component clears the holder; when another one goes away, the current pool
// stays in use.
void SceneObjectPool::OnDestroy() {
    if (Current().Get() == this) {
        Current().Reset();
    }
}

void SceneObjectPool::CreateStartupPools() {
    SceneObjectPool& pool = instance();
    if (pool.startupPoolsCreated) {
        return;
    }
    // Set before the loop, so a manual call followed by the Awake or Start hook fills the pools
    // once.
    pool.startupPoolsCreated = true;
    for (const auto& entry : pool.startupPools) {
        CreatePool(entry.prefab, entry.size);
    }
}

void SceneObjectPool::CreatePool(const Platform::Prefab& prefab, int initialPoolSize) {
    SceneObjectPool& pool = instance();
    // This check must precede the operator[] below, which registers the pool. A size of 0
    // registers one too, and from then on Spawn records this template's copies and Recycle keeps
    // them instead of destroying them.
    if (prefab.IsEmpty() || pool.pooledObjects.contains(prefab)) {
        return;
    }
    auto& list = pool.pooledObjects[prefab];
    // Copies are made inactive from the start, so none of them runs before it is spawned.
    for (int i = 1; i <= initialPoolSize; ++i) {
        Platform::Node* copy = prefab.Instantiate(pool.GetNode(), false);
        // The copies made so far stay usable: if 5 are asked for and the third fails, two wait in
        // the pool and Spawn makes further ones on demand.
        if (copy == nullptr) {
            break;
        }
        copy->SetName(prefab.Name() + std::to_string(i));
        list.emplace_back(copy);
    }
}

void SceneObjectPool::Place(Platform::Node& copy, Platform::Node* parent, Platform::Vec3 position,
                            bool isWorld) {
    // The parent is set first because a local position is relative to it; the position is written
    // last so that it holds under the new parent.
    copy.SetParent(parent, false);
    if (isWorld) {
        copy.SetWorldPosition(position);
    } else {
        copy.SetLocalPosition(position);
    }
}

Platform::Node* SceneObjectPool::Spawn(const Platform::Prefab& prefab, Platform::Node* parent,
                                       Platform::Vec3 position, bool isWorld) {
    if (prefab.IsEmpty()) {
        return nullptr;
    }
    SceneObjectPool& pool = instance();
    const auto it = pool.pooledObjects.find(prefab);
    if (it == pool.pooledObjects.end()) {
        Platform::Node* copy = prefab.Instantiate(parent, false);
        if (copy == nullptr) {
            return nullptr;
        }
        Place(*copy, parent, position, isWorld);
        copy->SetActive(true);
        return copy;
    }
    auto& list = it->second;
    Platform::Node* copy = nullptr;
    // Each pass removes the front entry, whether it is usable or not. With [destroyed, A, B] the
    // first pass drops the destroyed one, the second takes A, and [B] is left.
    while (!list.empty() && copy == nullptr) {
        Platform::Ref<Platform::Node> front = list.front();
        list.erase(list.begin());
        if (Live(front)) {
            copy = front.Get();
        }
    }
    if (copy == nullptr) {
        copy = prefab.Instantiate(parent, false);
        if (copy == nullptr) {
            return nullptr;
        }
    }
    Place(*copy, parent, position, isWorld);
    // Activated only after Place, so the copy is already in position when it starts to run.
    copy->SetActive(true);
    // Assignment replaces a stale record if a destroyed copy once had the same address.
    pool.spawnedObjects[copy] = SpawnedEntry{copy, prefab};
    return copy;
}

Platform::Node* SceneObjectPool::Spawn(const Platform::Prefab& prefab, Platform::Node* parent) {
    return Spawn(prefab, parent, Platform::Vec3::Zero(), false);
}

Platform::Node* SceneObjectPool::Spawn(const Platform::Prefab& prefab, Platform::Vec3 position) {
    return Spawn(prefab, nullptr, position, false);
}

Platform::Node* SceneObjectPool::Spawn(const std::string& name, const std::string& path,
                                       Platform::Node* parent, Platform::Vec3 position) {
    SceneObjectPool& pool = instance();
    // Template names need not be unique: the first match in the map's unspecified order wins.
    // Spawn adds nothing to pooledObjects, so the key passed by reference stays valid during the
    // call.
    for (const auto& [prefab, list] : pool.pooledObjects) {
        if (prefab.Name() == name) {
            return Spawn(prefab, parent, position, false);
        }
    }
    const Platform::Prefab loaded = Platform::PrefabRegistry::Find(path);
    if (loaded.IsEmpty()) {
        Platform::Log::Warn("No template \"{}\" to spawn \"{}\" from", path, name);
        return nullptr;
    }
    return Spawn(loaded, parent, position, false);
}

// Appends at the back while Spawn takes from the front, so the copy that has waited longest is
// reused first. It erases from spawnedObjects, so callers must not be iterating over that map or
// holding references into it.
void SceneObjectPool::RecycleEntry(Platform::Node* obj, const Platform::Prefab& prefab) {
    pooledObjects[prefab].emplace_back(obj);
    spawnedObjects.erase(obj);
    obj->SetParent(GetNode(), false);
    obj->SetActive(false);
}

void SceneObjectPool::Recycle(Platform::Node* obj) {
    if (obj == nullptr) {
        return;
    }
    SceneObjectPool& pool = instance();
    const auto it = pool.spawnedObjects.find(obj);
    // The key is a bare address, so the stored reference must still lead to this very node. A
    // second Recycle of the same copy finds no record and ends in Destroy.
    if (it != pool.spawnedObjects.end() && it->second.node.Get() == obj) {
        // Copied, because RecycleEntry erases the record that holds it.
        const Platform::Prefab prefab = it->second.prefab;
        pool.RecycleEntry(obj, prefab);
        return;
    }
    obj->Destroy();
}

void SceneObjectPool::RecycleAll(const Platform::Prefab& prefab) {
    SceneObjectPool& pool = instance();
    pool.tempList.clear();
    // The copies are collected first, since RecycleEntry would invalidate the iterator of this
    // loop.
    for (const auto& [node, entry] : pool.spawnedObjects) {
        if (entry.prefab == prefab && Live(entry.node)) {
            pool.tempList.push_back(entry.node.Get());
        }
    }
    for (Platform::Node* obj : pool.tempList) {
        pool.RecycleEntry(obj, prefab);
    }
    pool.tempList.clear();
}

void SceneObjectPool::RecycleAll() {
    SceneObjectPool& pool = instance();
    std::vector<std::pair<Platform::Node*, Platform::Prefab>> all;
    for (const auto& [node, entry] : pool.spawnedObjects) {
        if (Live(entry.node)) {
            all.emplace_back(entry.node.Get(), entry.prefab);
        }
    }
    for (const auto& [obj, prefab] : all) {
        pool.RecycleEntry(obj, prefab);
    }
    // Removes what the loop above left behind: the records of destroyed copies.
    pool.spawnedObjects.clear();
}

bool SceneObjectPool::IsSpawned(const Platform::Node* obj) {
    SceneObjectPool& pool = instance();
    const auto it = pool.spawnedObjects.find(obj);
    return it != pool.spawnedObjects.end() && it->second.node.Get() == obj;
}

void SceneObjectPool::Purge(std::vector<Platform::Ref<Platform::Node>>& list) const {
    std::erase_if(list, [](const Platform::Ref<Platform::Node>& n) { return !Live(n); });
}

int SceneObjectPool::CountPooled(const Platform::Prefab& prefab) {
    SceneObjectPool& pool = instance();
    const auto it = pool.pooledObjects.find(prefab);
    if (it == pool.pooledObjects.end()) {
        return 0;
    }
    // Counting also shrinks the pool: of three entries with one destroyed, two remain and 2 is
    // returned.
    pool.Purge(it->second);
    return static_cast<int>(it->second.size());
}

int SceneObjectPool::CountSpawned(const Platform::Prefab& prefab) {
    SceneObjectPool& pool = instance();
    int count = 0;
    for (const auto& [node, entry] : pool.spawnedObjects) {
        // The whole && expression is the condition of ?:, so a copy adds 1 only if both tests
        // hold. Records of destroyed copies are not counted but stay in the map.
        count += entry.prefab == prefab && Live(entry.node) ? 1 : 0;
    }
    return count;
}

int SceneObjectPool::CountAllPooled() {
    SceneObjectPool& pool = instance();
    int count = 0;
    for (auto& [prefab, list] : pool.pooledObjects) {
        pool.Purge(list);
        count += static_cast<int>(list.size());
    }
    return count;
}

std::vector<Platform::Node*>& SceneObjectPool::GetPooled(const Platform::Prefab& prefab,
                                                         std::vector<Platform::Node*>& list,
                                                         bool appendList) {
    if (!appendList) {
        list.clear();
    }
    SceneObjectPool& pool = instance();
    if (const auto it = pool.pooledObjects.find(prefab); it != pool.pooledObjects.end()) {
        // The listed copies remain in the pool, so a later Spawn can still hand them out.
        for (const auto& node : it->second) {
            if (Live(node)) {
                list.push_back(node.Get());
            }
        }
    }
    return list;
}

std::vector<Platform::Node*>& SceneObjectPool::GetSpawned(const Platform::Prefab& prefab,
                                                          std::vector<Platform::Node*>& list,
                                                          bool appendList) {
    if (!appendList) {
        list.clear();
    }
    SceneObjectPool& pool = instance();
    for (const auto& [node, entry] : pool.spawnedObjects) {
        if (entry.prefab == prefab && Live(entry.node)) {
            list.push_back(entry.node.Get());
        }
    }
    return list;
}

}  // namespace Orlo::Core

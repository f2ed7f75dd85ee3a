/*
 * Checks that a prefab runs its builder anew for each copy, that components wake only after the
 * builder has wired them, and that prefabs compare by identity. Bull notes in Awake whether its
 * horns pointer was already set, which turns the order of building and waking into a flag the
 * tests can read. The second test covers hashing, the registry, the empty prefab and a builder
 * that throws.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/PrefabRegistry.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// A template whose component points at a part of its own copy, wired by the builder.
class Bull : public Component {
public:
    Node* horns = nullptr;
    bool hornsSeenInAwake = false;

protected:
    // True only if the pointer was set before waking and leads to a node below this copy's own
    // root, not another copy's.
    void Awake() override { hornsSeenInAwake = horns != nullptr && horns->IsChildOf(GetNode()); }
};

Prefab MakeBull() {
    return Prefab("Bull", [](Node& root) {
        Node* body = root.AddChild("Body");
        auto* bull = root.AddComponent<Bull>();
        // Set after AddComponent has returned, so Awake sees it only because waking is held back
        // until the builder is done.
        bull->horns = body->AddChild("Horns");
    });
}

}  // namespace

TEST(Prefab, EachCopyIsBuiltFreshAndWakesAfterWiring) {
    World world;
    const Prefab bull = MakeBull();
    Node* lane = world.CreateNode("Lane");
    Node* a = bull.Instantiate(lane);
    Node* b = bull.Instantiate(lane);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Bull");
    EXPECT_EQ(a->Parent(), lane);
    auto* ba = a->GetComponent<Bull>();
    auto* bb = b->GetComponent<Bull>();
    EXPECT_TRUE(ba->hornsSeenInAwake);
    EXPECT_NE(ba->horns, bb->horns);
    EXPECT_EQ(ba->horns, a->FindChild("Body/Horns"));

    // An inactive copy wakes on first activation.
    Node* idle = bull.Instantiate(lane, false);
    auto* bi = idle->GetComponent<Bull>();
    // The horns are wired by now, so false here means that Awake has not run.
    EXPECT_FALSE(bi->hornsSeenInAwake);
    idle->SetActive(true);
    EXPECT_TRUE(bi->hornsSeenInAwake);

    // Top level in the current world.
    EXPECT_EQ(bull.Instantiate()->Parent(), nullptr);
}

TEST(Prefab, IdentityRegistryAndFailures) {
    Log::StartCapture();
    World world;
    const Prefab bull = MakeBull();
    const Prefab copy = bull;
    // The same builder code from a second MakeBull call is still a different prefab. Thus bull and
    // copy share one map key, counting 1 + 1 = 2, and other gets its own.
    const Prefab other = MakeBull();
    EXPECT_EQ(bull, copy);
    EXPECT_FALSE(bull == other);
    std::unordered_map<Prefab, int, PrefabHash> pools;
    pools[bull] = 1;
    pools[copy] += 1;
    pools[other] = 5;
    EXPECT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[bull], 2);

    PrefabRegistry::Register("Prefabs/Bull", bull);
    EXPECT_EQ(PrefabRegistry::Find("Prefabs/Bull"), bull);
    EXPECT_TRUE(PrefabRegistry::Find("Prefabs/None").IsEmpty());
    EXPECT_EQ(Prefab{}.Instantiate(world), nullptr);

    const Prefab broken("Broken", [](Node& root) {
        root.AddChild("Part");
        throw std::runtime_error("no horns");
    });
    Node* half = broken.Instantiate(world);
    // A throwing builder is logged, not passed on, and the caller receives the copy with whatever
    // was built before the throw.
    ASSERT_NE(half, nullptr);
    EXPECT_NE(half->FindChild("Part"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Building a copy of 'Broken' failed: no horns"));
}

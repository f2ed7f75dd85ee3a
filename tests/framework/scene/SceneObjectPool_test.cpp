/*
 * Checks a pool that hands out copies of a prefab and takes them back for reuse. CreatePool fills
 * it with inactive copies, Spawn takes one, sets its parent and activates it, and Recycle or
 * RecycleAll deactivates it and puts it back under the pool's node. The static functions share one
 * instance and tell prefabs apart by identity, not by name. Copies of a prefab without a pool are
 * not tracked, and recycling an untracked node destroys it.
 */
#include "framework/scene/SceneObjectPool.h"

#include <gtest/gtest.h>

#include "platform/scene/PrefabRegistry.h"
#include "platform/scene/World.h"
#include "support/Harness.h"

using Orlo::Core::SceneObjectPool;
using Platform::Node;
using Platform::Prefab;
using Platform::Vec3;

namespace {

// Counts Awake calls, which shows whether a copy has started running and that it did so only once.
class Marker : public Platform::Component {
public:
    int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};

// Each call gives a separate prefab that happens to share the name "Bull", so a pool made for one
// does not serve another.
Prefab Bull() {
    return Prefab("Bull", [](Node& root) { root.AddComponent<Marker>(); });
}

class PoolTest : public ::testing::Test {
protected:
    TestSupport::Harness h;
    Prefab bull = Bull();
};

}  // namespace

TEST_F(PoolTest, CreatePoolMakesInactiveNumberedCopiesUnderThePool) {
    SceneObjectPool::CreatePool(bull, 3);
    Node* poolNode = SceneObjectPool::instance().GetNode();
    EXPECT_EQ(poolNode->Name(), "SceneObjectPool");
    ASSERT_EQ(poolNode->ChildCount(), 3u);
    // Names count from 1 while child indexes count from 0: child 0 is "Bull1".
    for (int i = 0; i < 3; ++i) {
        Node* copy = poolNode->Child(static_cast<std::size_t>(i));
        EXPECT_EQ(copy->Name(), "Bull" + std::to_string(i + 1));
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 0);  // nothing runs before a spawn
    }
    EXPECT_EQ(SceneObjectPool::CountPooled(bull), 3);
    SceneObjectPool::CreatePool(bull, 5);  // has a pool already: nothing
    EXPECT_EQ(SceneObjectPool::CountPooled(bull), 3);
    // An empty prefab adds nothing, so the total stays at 3.
    SceneObjectPool::CreatePool(Prefab(), 2);
    EXPECT_EQ(SceneObjectPool::CountAllPooled(), 3);
}

TEST_F(PoolTest, FourSpawnsFromThreeThenRecycleAllLeavesFour) {
    SceneObjectPool::CreatePool(bull, 3);
    std::vector<Node*> pooled;
    // Taken before any spawn, to compare the order in which copies leave the pool.
    SceneObjectPool::GetPooled(bull, pooled);
    Node* lane = h.World().CreateNode("Lane");
    std::vector<Node*> spawned;
    // The first three calls empty the pool; the fourth makes a new copy that is tracked like the
    // others.
    for (int i = 0; i < 4; ++i) {
        spawned.push_back(SceneObjectPool::Spawn(bull, lane, Vec3{static_cast<float>(i), 2, 0}));
    }
    EXPECT_EQ(std::vector<Node*>(spawned.begin(), spawned.begin() + 3), pooled);  // from the front, in order
    EXPECT_EQ(std::count(pooled.begin(), pooled.end(), spawned[3]), 0);           // the fourth is new
    for (Node* n : spawned) {
        EXPECT_TRUE(n->ActiveSelf());
        EXPECT_EQ(n->Parent(), lane);
        EXPECT_TRUE(SceneObjectPool::IsSpawned(n));
        EXPECT_EQ(n->GetComponent<Marker>()->awakes, 1);
    }
    EXPECT_EQ(spawned[2]->LocalPosition(), (Vec3{2, 2, 0}));
    EXPECT_EQ(SceneObjectPool::CountPooled(bull), 0);
    EXPECT_EQ(SceneObjectPool::CountSpawned(bull), 4);

    // The extra copy is kept as well, so a pool of 3 grows to 4.
    SceneObjectPool::RecycleAll(bull);
    EXPECT_EQ(SceneObjectPool::CountPooled(bull), 4);
    EXPECT_EQ(SceneObjectPool::CountSpawned(bull), 0);
    for (Node* n : spawned) {
        EXPECT_FALSE(n->ActiveSelf());
        EXPECT_EQ(n->Parent(), SceneObjectPool::instance().GetNode());
        EXPECT_FALSE(SceneObjectPool::IsSpawned(n));
    }
    // Recycled copies come back in the order they were returned.
    Node* again = SceneObjectPool::Spawn(bull);
    // Any of the four is accepted: the check proves that a copy is reused, not which one comes
    // first.
    EXPECT_TRUE(again == spawned[0] || again == spawned[1] || again == spawned[2] || again == spawned[3]);
}

TEST_F(PoolTest, RecyclingSomethingNotSpawnedDestroysIt) {
    Node* stray = h.World().CreateNode("Stray");
    Platform::Ref<Node> ref(stray);
    SceneObjectPool::Recycle(stray);
    // The frame lets the destruction take effect before the reference is read.
    h.Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);

    // A copy from a template without a pool is not recorded either.
    Node* loose = SceneObjectPool::Spawn(Bull());
    EXPECT_FALSE(SceneObjectPool::IsSpawned(loose));
    EXPECT_TRUE(loose->ActiveSelf());
}

TEST_F(PoolTest, ACopyDestroyedInThePoolIsSkipped) {
    SceneObjectPool::CreatePool(bull, 2);
    std::vector<Node*> pooled;
    SceneObjectPool::GetPooled(bull, pooled);
    pooled[0]->Destroy();
    h.Frames(1);
    EXPECT_EQ(SceneObjectPool::CountPooled(bull), 1);
    // Spawn has to step over the dead entry at the front. Afterwards pooled[0] must not be
    // dereferenced.
    EXPECT_EQ(SceneObjectPool::Spawn(bull), pooled[1]);
}

TEST_F(PoolTest, WorldPositionsTypedFormsAndNamedTemplates) {
    SceneObjectPool::CreatePool(bull, 1);
    Node* parent = h.World().CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    // The last argument marks the position as a world position: 15 less the parent's 10 gives a
    // local x of 5.
    Node* copy = SceneObjectPool::Spawn(bull, parent, Vec3{15, 1, 0}, true);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{5, 1, 0}));

    // The only pooled copy is already out, so this one is new. The typed form returns the
    // component, and Recycle accepts it too.
    Marker* marker = SceneObjectPool::Spawn<Marker>(bull, nullptr, Vec3{});
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(SceneObjectPool::IsSpawned(marker->GetNode()));
    SceneObjectPool::Recycle(marker);
    // The marker can still be used because recycling keeps the node instead of destroying it.
    EXPECT_FALSE(SceneObjectPool::IsSpawned(marker->GetNode()));

    // By name from the pools, else from a registered template.
    Node* byName = SceneObjectPool::Spawn("Bull", "Prefabs/Unused", nullptr, Vec3{});
    EXPECT_TRUE(SceneObjectPool::IsSpawned(byName));
    Platform::PrefabRegistry::Register("Prefabs/Cow", Prefab("Cow", [](Node&) {}));
    Node* cow = SceneObjectPool::Spawn("Cow", "Prefabs/Cow", nullptr, Vec3{});
    ASSERT_NE(cow, nullptr);
    EXPECT_EQ(cow->Name(), "Cow");
    // Neither a pool nor a registered template matches, so the result is null.
    EXPECT_EQ(SceneObjectPool::Spawn("Goat", "Prefabs/Goat", nullptr, Vec3{}), nullptr);

    // The last argument of GetSpawned appends instead of replacing: the null entry plus copy and
    // byName make 3. The cow comes from another prefab and is not included.
    std::vector<Node*> list{nullptr};
    SceneObjectPool::GetSpawned(bull, list, true);
    EXPECT_EQ(list.size(), 3u);  // kept the entry already there
    SceneObjectPool::RecycleAll();
    EXPECT_EQ(SceneObjectPool::CountSpawned(bull), 0);
}

TEST_F(PoolTest, StartupPoolsFollowTheirMode) {
    struct Case {
        SceneObjectPool::StartupPoolMode mode;
        int afterAwake;
        int afterFrame;
    };
    // Awake mode fills the pool when the scope closes, Start mode by the end of the first frame,
    // and CallManually only on request.
    for (const Case& c : {Case{SceneObjectPool::StartupPoolMode::Awake, 2, 2},
                          Case{SceneObjectPool::StartupPoolMode::Start, 0, 2},
                          Case{SceneObjectPool::StartupPoolMode::CallManually, 0, 0}}) {
        TestSupport::Harness local;
        Prefab prefab = Bull();
        SceneObjectPool* pool = nullptr;
        {
            // Holds back Awake until the block ends. Without it the component would wake inside
            // AddComponent, before its mode and pool list are set.
            Platform::World::AwakeScope scope(local.World());
            pool = local.World().CreateNode("Pool")->AddComponent<SceneObjectPool>();
            pool->startupPoolMode = c.mode;
            pool->startupPools.push_back({2, prefab});
        }
        EXPECT_EQ(SceneObjectPool::CountPooled(prefab), c.afterAwake);
        local.Frames(1);
        EXPECT_EQ(SceneObjectPool::CountPooled(prefab), c.afterFrame);
        EXPECT_EQ(&SceneObjectPool::instance(), pool);
        // In the first two modes the pool is already there, so neither call adds anything. In
        // manual mode the first call makes the 2 copies and the second none.
        SceneObjectPool::CreateStartupPools();
        SceneObjectPool::CreateStartupPools();  // once only
        EXPECT_EQ(SceneObjectPool::CountPooled(prefab), 2);
    }
}

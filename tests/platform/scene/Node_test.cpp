/*
 * Checks the node tree through small worlds built in each test: lookups by name and path,
 * re-parenting, transforms, tint and opacity combined from parent to child, activation, and
 * component searches. Expectations compare raw node pointers, so nodes that share a name can still
 * be told apart. Where lifecycle calls matter, Journal components append to a log vector declared
 * before the world, which keeps the log alive longer than the components that write to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Allows an absolute error of 1e-4 on each axis, so that float rounding in composed and inverted
// transforms does not fail a case. A failure is reported at these lines, not at the caller's.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Node, HierarchyFindsChildrenByNameAndPath) {
    World world;
    Node* root = world.CreateNode("Root");
    Node* panel = root->AddChild("Panel");
    Node* button = panel->AddChild("Button");
    Node* other = root->AddChild("Other");
    other->AddChild("Button");

    EXPECT_EQ(root->FindChild("Panel"), panel);
    EXPECT_EQ(root->FindChild("Panel/Button"), button);
    EXPECT_EQ(root->FindChild("Button"), nullptr);  // not a direct child
    EXPECT_EQ(root->FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(root->FindDescendant("Button"), button);  // depth first, child order
    EXPECT_EQ(world.Find("Root/Panel/Button"), button);
    // A bare name given to the world matches at depth, unlike FindChild. Two nodes are called
    // "Button", and the one under Panel comes first because Panel is still ahead of Other.
    EXPECT_EQ(world.Find("Button"), button);
    EXPECT_EQ(world.FindAll("Button").size(), 2u);
    EXPECT_EQ(button->Path(), "Root/Panel/Button");
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(button->Parent(), panel);
    EXPECT_TRUE(button->IsChildOf(root));

    // Other moves from index 1 to 0, which pushes Panel from 0 to 1.
    other->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), other);
    EXPECT_EQ(panel->SiblingIndex(), 1);

    button->SetParent(other);
    EXPECT_EQ(button->Parent(), other);
    EXPECT_EQ(panel->ChildCount(), 0u);
    // A node cannot move under its own descendant.
    root->SetParent(button);
    EXPECT_EQ(root->Parent(), nullptr);
    button->SetParent(nullptr);
    EXPECT_EQ(button->Parent(), nullptr);
    // The detached button is now a top-level node beside root, hence 2.
    EXPECT_EQ(world.RootNodes().size(), 2u);
}

TEST(Node, WorldTransformComposesPositionAndScale) {
    struct Case {
        Vec3 parentPos, parentScale, childPos, childScale, local, expectedWorld;
    };
    // Expected values follow parentPos + parentScale * (childPos + childScale * local), axis by
    // axis. In the last row x is 1 - 2 * (4 + 3 * 1) = -13 and y is 2 + 0.5 * (4 + 2 * 1) = 5.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 1, 1}, {5, 6, 0}, {1, 1, 1}, {0, 0, 0}, {5, 6, 0}},
        {{10, 20, 0}, {2, 2, 1}, {5, 6, 0}, {1, 1, 1}, {1, 1, 0}, {22, 34, 0}},
        // A negative scale mirrors: red's side is the blue side flipped.
        {{0, 100, 0}, {1, -1, 1}, {0, 30, 0}, {1, 1, 1}, {0, 10, 0}, {0, 60, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}, {4, 4, 4}, {3, 2, 1}, {1, 1, 1}, {-13, 5, 8}},
    };
    World world;
    for (const auto& c : cases) {
        Node* parent = world.CreateNode("P");
        parent->SetLocalPosition(c.parentPos);
        parent->SetLocalScale(c.parentScale);
        Node* child = parent->AddChild("C");
        child->SetLocalPosition(c.childPos);
        child->SetLocalScale(c.childScale);
        ExpectNear(child->TransformPoint(c.local), c.expectedWorld);
        // The inverse exists only while no scale axis is zero, so new rows need non-zero scales.
        ExpectNear(child->InverseTransformPoint(c.expectedWorld), c.local);
        ExpectNear(child->WorldScale(), Vec3::Scale(c.parentScale, c.childScale));

        // Moving to a world position and re-parenting keeping the world transform.
        child->SetWorldPosition({7, 8, 9});
        ExpectNear(child->WorldPosition(), {7, 8, 9});
        // With true the world transform is kept. Without a parent, local and world values
        // coincide, so the parent's scale is folded into the child's: (-2, 0.5, 1) and (3, 2, 1)
        // give (-6, 1, 1) in the last row.
        child->SetParent(nullptr, true);
        ExpectNear(child->LocalPosition(), {7, 8, 9});
        ExpectNear(child->LocalScale(), Vec3::Scale(c.parentScale, c.childScale));
    }
}

TEST(Node, TintAndOpacityMultiplyDownTheTree) {
    World world;
    Node* root = world.CreateNode("Root");
    Node* child = root->AddChild("Child");
    root->SetOpacity(0.5f);
    root->SetTint({1.0f, 0.5f, 1.0f, 1.0f});
    child->SetOpacity(0.5f);
    child->SetTint({0.5f, 1.0f, 1.0f, 0.8f});
    EXPECT_FLOAT_EQ(child->EffectiveOpacity(), 0.25f);
    const Color c = child->EffectiveColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // Opacity is folded into alpha only: tint alphas 1.0 * 0.8 times opacity 0.25 give 0.2, while
    // red and green come from the tints alone.
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.25f);
}

TEST(Node, ActivationPropagatesAndCallsEnableDisable) {
    std::vector<std::string> log;
    World world;
    Node* root = world.CreateNode("Root");
    Node* child = root->AddChild("Child");
    child->AddComponent<Journal>(log);
    // On an active node both hooks have run by the time AddComponent returns. Start is not among
    // them.
    ASSERT_EQ(log, (std::vector<std::string>{"Child:Awake", "Child:OnEnable"}));
    log.clear();

    root->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child is already inactive through root, so this changes only its own flag and brings no
    // second OnDisable.
    child->SetActive(false);
    root->SetActive(true);  // child still inactive itself: no OnEnable
    EXPECT_EQ(log, (std::vector<std::string>{"Child:OnDisable"}));
    child->SetActive(true);
    EXPECT_EQ(log.back(), "Child:OnEnable");

    // Moving under an inactive parent deactivates.
    Node* hidden = world.CreateNode("Hidden");
    hidden->SetActive(false);
    child->SetParent(hidden);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(log.back(), "Child:OnDisable");
}

TEST(Node, ComponentLookups) {
    std::vector<std::string> log;
    World world;
    Node* root = world.CreateNode("Root");
    Node* a = root->AddChild("A");
    Node* b = root->AddChild("B");
    auto* ja = a->AddComponent<Journal>(log);
    auto* jb = b->AddComponent<Journal>(log);
    auto* host = root->AddComponent<Host>();

    EXPECT_EQ(root->GetComponent<Journal>(), nullptr);
    // Lookup accepts a base type, so asking for Component finds the Host.
    EXPECT_EQ(root->GetComponent<Component>(), host);
    EXPECT_EQ(root->GetComponentInChildren<Journal>(), ja);
    EXPECT_EQ(root->GetComponentsInChildren<Journal>(), (std::vector<Journal*>{ja, jb}));
    // The downward search begins at the component's own node, so it can return the caller itself.
    EXPECT_EQ(jb->GetComponentInChildren<Journal>(), jb);
    EXPECT_EQ(b->GetComponentInParent<Host>(), host);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Journal>(), jb);
    // Passing true includes inactive nodes; the default skips them, as does the world-wide search
    // below.
    EXPECT_EQ(root->GetComponentInChildren<Journal>(true), ja);
    EXPECT_EQ(world.FindComponents<Journal>(), (std::vector<Journal*>{jb}));
}

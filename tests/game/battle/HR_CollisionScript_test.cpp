/*
 * Pushes a box into a wall and reads the captured log to check that the collision script on the
 * moving object reports the start and the end of the contact. The runner and the wall are children
 * of one node that holds the physics world. The contact comes about through simulated frames, and
 * is ended by taking the size of the wall's box away.
 */
#include <gtest/gtest.h>

#include "game/battle/HR_CollisionScript.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

// The diagnostic logs both the start and the end of a contact, naming the other object.
TEST(HR_CollisionScript, LogsContactBeginAndEnd) {
    TestSupport::Harness h;
    Platform::Node* lane = h.World().CreateNode("Lane");
    lane->AddComponent<Platform::PhysicsWorld>();
    Platform::Node* runner = lane->AddChild("Runner");
    runner->SetLocalPosition({0.0f, -100.0f, 0.0f});
    auto* body = runner->AddComponent<Platform::Rigidbody>();
    body->SetMass(10.0f);
    body->SetConstantForce({0.0f, 30.0f, 0.0f});
    // The runner's top edge starts at -100 + 20 = -80 and the wall's bottom edge lies at 0 - 5 =
    // -5. That gap of 75 means the contact begins only after the force has moved the runner.
    runner->AddComponent<Platform::BoxCollider>()->SetSizeAndCenter({35.0f, 40.0f, 50.0f}, {});
    runner->AddComponent<HornRush::HR_CollisionScript>();
    Platform::Node* wall = lane->AddChild("Wall");
    wall->AddComponent<Platform::BoxCollider>()->SetSizeAndCenter({100.0f, 10.0f, 50.0f}, {});

    Platform::Log::StartCapture();
    ASSERT_TRUE(
        h.Until([] { return Platform::Log::CapturedContains("Runner: contact began with Wall"); }, 5.0));
    // Checked while the wall still has its box, so the end line found later can only come from
    // removing it.
    EXPECT_FALSE(Platform::Log::CapturedContains("contact ended"));
    // Taking the wall's box away ends the contact.
    wall->GetComponent<Platform::BoxCollider>()->SetSize({});
    h.Frames(2);
    EXPECT_TRUE(Platform::Log::CapturedContains("Runner: contact ended with Wall"));
}

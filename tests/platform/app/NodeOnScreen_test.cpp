#include <gtest/gtest.h>

#include "platform/app/NodeOnScreen.h"
#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

using namespace Platform;

// The default view: 720 x 1280 pixels over 1280 units, y up, world (0, 0) at screen (360, 640).
TEST(NodeOnScreenTest, GivesTheShownNodesTouchBoxInScreenPixels) {
    World world;
    Node* hidden = world.CreateNode("Button");
    hidden->AddComponent<TouchCollider>(Vec2{10, 10});
    hidden->SetActive(false);
    Node* button = world.CreateNode("Button");
    button->SetLocalPosition({100, 200, 0});
    button->AddComponent<TouchCollider>(Vec2{80, 40});
    Node* marker = world.CreateNode("Marker");
    marker->SetLocalPosition({-60, -100, 0});

    EXPECT_EQ(NodeOnScreen::Describe(world, "Button"),
              R"({"x":460.0,"y":440.0,"w":80.0,"h":40.0,"reachable":true})");
    EXPECT_EQ(NodeOnScreen::Describe(world, "Marker"),
              R"({"x":300.0,"y":740.0,"w":0,"h":0,"reachable":false})");
    EXPECT_EQ(NodeOnScreen::Describe(world, "Missing"), "null");
    // The hidden one does not count: the second shown "Button" is none.
    Node* second = world.CreateNode("Button");
    EXPECT_EQ(NodeOnScreen::Describe(world, "Button", 1),
              R"({"x":360.0,"y":640.0,"w":0,"h":0,"reachable":false})");
    second->SetActive(false);
    EXPECT_EQ(NodeOnScreen::Describe(world, "Button", 1), "null");

    // Something drawn over it takes the finger: it shows, but a touch there does not reach it.
    Node* veil = world.CreateNode("Veil");
    veil->SetDepth(10);
    veil->AddComponent<TouchCollider>(Vec2{720, 1280});
    EXPECT_EQ(NodeOnScreen::Describe(world, "Button"),
              R"({"x":460.0,"y":440.0,"w":80.0,"h":40.0,"reachable":false})");
    button->SetActive(false);
    EXPECT_EQ(NodeOnScreen::Describe(world, "Button"), "null");
}

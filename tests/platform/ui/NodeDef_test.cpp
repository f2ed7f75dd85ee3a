/*
 * Checks that the definition structs passed to Make become nodes and components with the stated
 * values. Each test fills a struct by field name, builds it under the fixture's root node and
 * reads the result back through the component it returns. Fields left out show the defaults: a
 * sprite's own size, an outline chosen from the font size, and a button without a caption.
 */
#include <gtest/gtest.h>

#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/Sprite.h"

using namespace Platform;

namespace {

struct NodeDefs : ::testing::Test {
    World world;
    Node* root = world.CreateNode("Root");
};

TEST_F(NodeDefs, ANodeTakesItsPlaceDepthAndActiveFlag) {
    // Position and depth use different numbers, so a mix-up between the fields checked below would
    // show.
    Node* group =
        Make(NodeDef{.name = "Group", .parent = root, .pos = {1, 2, 3}, .depth = 4, .active = false});
    EXPECT_EQ(group->Parent(), root);
    EXPECT_EQ(group->Name(), "Group");
    EXPECT_EQ(group->LocalPosition().y, 2.0f);
    EXPECT_EQ(group->LocalPosition().z, 3.0f);
    EXPECT_EQ(group->Depth(), 4);
    EXPECT_FALSE(group->ActiveSelf());
}

TEST_F(NodeDefs, ASpriteKeepsItsAssetSizeUnlessGivenOne) {
    Sprite* native = Make(SpriteDef{.name = "Native", .parent = root, .sprite = "Gold_Crown"});
    // Without this check a sprite that failed to load could pass the next line by comparing zero
    // with zero.
    ASSERT_GT(native->NativeSize().x, 0.0f);
    EXPECT_EQ(native->Size().x, native->NativeSize().x);
    Sprite* sized = Make(SpriteDef{.name = "Sized",
                                   .parent = root,
                                   .size = {30, 20},
                                   .sprite = "Gold_Crown",
                                   .color = Color::FromHex(0x2F6BFF)});
    EXPECT_EQ(sized->Size().x, 30.0f);
    EXPECT_EQ(sized->Size().y, 20.0f);
    EXPECT_EQ(sized->GetColor().b, Color::FromHex(0x2F6BFF).b);
}

TEST_F(NodeDefs, ALabelGetsTheHouseOutlineUnlessItNamesOne) {
    struct Case {
        float fontSize;
        // Empty means the outline is chosen from the font size. A value of 0 is a choice of its
        // own and gives no outline.
        std::optional<float> outline;
        float expected;
    };
    // The step is at 48: a size of 47.9 still gets 3, while 48 gets 5. A named outline wins at
    // either size, as 6 at size 100 and 0 at size 24 show.
    for (const Case& c : {Case{24, std::nullopt, 3}, Case{47.9f, std::nullopt, 3}, Case{48, std::nullopt, 5},
                          Case{100, std::nullopt, 5}, Case{100, 6.0f, 6}, Case{24, 0.0f, 0}}) {
        Label* label = Make(LabelDef{
            .name = "Text", .parent = root, .text = "Hi", .fontSize = c.fontSize, .outline = c.outline});
        EXPECT_EQ(label->Outline(), c.expected) << c.fontSize;
        EXPECT_EQ(label->FontSize(), c.fontSize);
    }
}

TEST_F(NodeDefs, AButtonIsATouchableSpriteWithAFittedCaption) {
    Button* button = Make(ButtonDef{
        .name = "btn_Play", .parent = root, .size = {300, 100}, .sprite = "Green_Button", .caption = "PLAY"});
    Node* node = button->GetNode();
    EXPECT_NE(node->GetComponent<TouchCollider>(), nullptr);
    EXPECT_EQ(node->GetComponent<Sprite>()->Size().x, 300.0f);
    Node* caption = node->FindChild("Caption");
    ASSERT_NE(caption, nullptr);
    auto* text = caption->GetComponent<Label>();
    EXPECT_EQ(text->Text(), "PLAY");
    // The caption's width limit must be above zero and narrower than the 300 wide button. The
    // exact margin is left open, so it can change without breaking this test.
    EXPECT_LT(text->MaxWidth(), 300.0f);
    EXPECT_GT(text->MaxWidth(), 0.0f);

    Button* plain =
        Make(ButtonDef{.name = "btn_Icon", .parent = root, .size = {80, 80}, .sprite = "Green_Button"});
    // With no caption given, the child node is not created at all, so code that looks for it must
    // expect null.
    EXPECT_EQ(plain->GetNode()->FindChild("Caption"), nullptr);
}

}  // namespace

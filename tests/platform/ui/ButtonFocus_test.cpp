#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NodeDef.h"
#include "platform/ui/TextInput.h"

using namespace Platform;

namespace {

// A screen of the default view (720 x 1280 pixels over 1280 units, y up, origin in the middle):
//
//        Rules(-250, 500)
//   Left(-200, 0)   Off(0, 0, not interactable)   Right(250, 0)
//               Play(0, -300, the biggest)
struct ButtonFocusTest : ::testing::Test {
    World world;
    Input& input = Input::Instance();
    ButtonFocus* focus = nullptr;
    Node* root = world.CreateNode("Root");
    std::vector<std::string> taps;

    void SetUp() override {
        input.Reset();
        world.AddSystem<InputSystem>();
        focus = &world.AddSystem<ButtonFocus>();
        Add("Rules", {-250, 500}, {80, 80});
        Add("Left", {-200, 0}, {160, 100});
        Add("Off", {0, 0}, {160, 100})->SetInteractable(false);
        Add("Right", {250, 0}, {160, 100});
        Add("Play", {0, -300}, {400, 120});
    }
    void TearDown() override { input.Reset(); }

    Button* Add(const std::string& name, Vec2 at, Vec2 size, Node* parent = nullptr, int depth = 0) {
        Button* button = Make(ButtonDef{.name = name,
                                        .parent = parent != nullptr ? parent : root,
                                        .pos = {at.x, at.y, 0},
                                        .size = size,
                                        .depth = depth});
        button->OnTap.Add([this, name] { taps.push_back(name); });
        return button;
    }
    void Key(Control control) {
        input.InjectControl(control, kKeyboard);
        world.Step(1.0f / 60.0f);
    }
    std::string Ringed() const {
        const TouchCollider* c = focus->Focused();
        return c != nullptr ? c->GetNode()->Name() : "";
    }
};

TEST_F(ButtonFocusTest, ArrowsWalkToTheNearestButtonThatWayAndSkipDisabledOnes) {
    struct Step {
        Control key;
        const char* ringed;
    };
    const std::vector<Step> steps{
        {Control::Right, "Play"},  // the first key only shows the ring, on the biggest button
        {Control::Up, "Left"},     // in line beats nearer: Off is not interactable
        {Control::Right, "Right"}, {Control::Right, "Right"},  // nothing further: the ring stays
        {Control::Up, "Rules"},    {Control::Down, "Left"},   {Control::Down, "Play"},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Ringed(), step.ringed);
    }
    EXPECT_TRUE(taps.empty());
    Key(Control::Confirm);
    EXPECT_EQ(taps, std::vector<std::string>{"Play"});
    // The ring sits on the button, a little larger than it, over its own parts.
    const Node* ring = root->FindChild("Play")->FindChild("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_EQ(ring->Depth(), ButtonFocus::kRingDepth);
}

TEST_F(ButtonFocusTest, APopUpTakesTheRingAndItsShadeIsNeverRinged) {
    Key(Control::Down);
    ASSERT_EQ(Ringed(), "Play");
    // A pop-up over everything: a shade that fills the view, two buttons on a panel.
    Node* popup = Make(NodeDef{.name = "Popup", .parent = root, .depth = 100});
    Add("Shade", {0, 0}, {4000, 4000}, popup);
    Add("Yes", {-120, 0}, {200, 100}, popup, 1);
    Add("No", {120, 0}, {200, 100}, popup, 1)->focusFirst = true;
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Ringed(), "");  // Play is under the shade
    Key(Control::Confirm);
    EXPECT_EQ(Ringed(), "No");  // the one the screen names first
    EXPECT_TRUE(taps.empty());
    Key(Control::Left);
    Key(Control::Down);
    EXPECT_EQ(Ringed(), "Yes");  // nothing of the pop-up below, and the menu's buttons are covered
    Key(Control::Confirm);
    EXPECT_EQ(taps, std::vector<std::string>{"Yes"});
}

TEST_F(ButtonFocusTest, AFingerPutsTheRingAwayAndTakenControlsNeverMoveIt) {
    Key(Control::Down);
    ASSERT_EQ(Ringed(), "Play");
    input.InjectDown(0, Camera::Main().WorldToScreen({300, 600}));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Ringed(), "");
    input.InjectUp(0, Camera::Main().WorldToScreen({300, 600}));
    world.Step(1.0f / 60.0f);

    // A reader before the focus (the match's hand) took the key: no ring.
    struct Taker : Component {
        void Update(float) override { Input::Instance().TakeControls(kAnyControlDevice); }
    };
    Node* taker = root->AddChild("Taker");
    taker->AddComponent<Taker>();
    Key(Control::Down);
    EXPECT_EQ(Ringed(), "");
    taker->Destroy();
    world.Step(1.0f / 60.0f);
    Key(Control::Down);
    EXPECT_EQ(Ringed(), "Play");
}

TEST_F(ButtonFocusTest, EnterOnATextFieldTypesAndItsReturnPressesNothingElse) {
    Node* field = Make(NodeDef{.name = "Name", .parent = root, .pos = {0, 300, 0}});
    Make(LabelDef{.name = "Text", .parent = field, .text = ""});
    field->AddComponent<TouchCollider>(Vec2{300, 80});
    auto* text = field->AddComponent<TextInput>();
    std::vector<std::string> submitted;
    text->OnSubmit.Add([&](const std::string& value) { submitted.push_back(value); });
    Key(Control::Down);
    Key(Control::Up);  // from Play, straight up
    ASSERT_EQ(Ringed(), "Name");
    Key(Control::Confirm);
    EXPECT_TRUE(text->Focused());
    input.InjectText("Robin");
    input.InjectKey(Input::Return);
    input.InjectControl(Control::Confirm, kKeyboard);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(submitted, std::vector<std::string>{"Robin"});
    EXPECT_FALSE(text->Focused());  // and not focused again by the same Return
    EXPECT_TRUE(taps.empty());
    // Walking off a field being typed in ends the typing.
    Key(Control::Confirm);
    ASSERT_TRUE(text->Focused());
    Key(Control::Down);
    EXPECT_FALSE(text->Focused());
}

}  // namespace

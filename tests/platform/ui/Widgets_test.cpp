/*
 * Exercises the UI components through a small world: each test puts components on nodes, drives
 * them by setters, injected input or elapsed time, and reads back the sizes, tints, text or
 * positions that result. Time moves only when a test steps the world, through Frame or Tap. Touch
 * positions are chosen in world units and turned into screen points by the main camera, then
 * queued on Input and seen by the components during the next steps. Layout and size changes are
 * checked straight after the call, with no step in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"
#include "platform/ui/Table.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRoot.h"

using namespace Platform;

namespace {

struct Widgets : ::testing::Test {
    World world;
    Input& input = Input::Instance();
    void SetUp() override {
        world.AddSystem<InputSystem>();
        // gtest builds a new fixture, and so a new world, for each test, but Input comes from
        // Instance() and is not part of it. The reset keeps touches, keys or text left by one test
        // out of the next.
        input.Reset();
    }
    // The fixed step lets tests count time in frames: 6 frames make 0.1 s, whatever the speed of
    // the machine.
    void Frame() { world.Step(1.0f / 60.0f); }
    void Tap(Vec2 worldPoint) {
        input.QueueTap(Camera::Main().WorldToScreen(worldPoint));
        // A queued tap may need several frames to play out, so the world steps until the script is
        // used up. The loop has no frame limit and relies on the stepped world to drain the
        // script.
        while (input.ScriptPending()) {
            Frame();
        }
    }
};

}  // namespace

TEST_F(Widgets, ProgressBarKeepsItsValueBetweenZeroAndOne) {
    Node* n = world.CreateNode("Bar");
    auto* fill = n->AddComponent<Sprite>("Bar_Fill_Blue");
    auto* bar = n->AddComponent<ProgressBar>();
    struct Case {
        float in, out;
    };
    // NaN has its own case because every ordered comparison with it is false, so a clamp built
    // from comparisons alone can let it through. It must come out as 0, like a value below the
    // range.
    const Case cases[] = {
        {0.25f, 0.25f}, {-3, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}};
    for (const auto& c : cases) {
        bar->SetValue(c.in);
        EXPECT_FLOAT_EQ(bar->Value(), c.out) << c.in;
        // The bar was never handed this sprite; it has to find it on its own node and pass on the
        // limited value, so 1.5 fills it to 1.
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.out) << c.in;
    }
    EXPECT_EQ(fill->Fill(), FillMode::Horizontal);
}

TEST_F(Widgets, SpriteTakesItsNativeSizeUntilSized) {
    Node* n = world.CreateNode("Icon");
    auto* sprite = n->AddComponent<Sprite>("UserIcon_1");
    EXPECT_EQ(sprite->Size(), (Vec2{200, 200}));
    sprite->SetSpriteName("Gold_Crown");
    EXPECT_EQ(sprite->Size(), (Vec2{128, 100}));
    // An explicit size ends the automatic one: the next sprite name changes the picture but leaves
    // 64 x 50, until MakePixelPerfect goes back to the native size of the current sprite.
    sprite->SetSize({64, 50});
    sprite->SetSpriteName("UserIcon_2");
    EXPECT_EQ(sprite->Size(), (Vec2{64, 50}));
    sprite->MakePixelPerfect();
    EXPECT_EQ(sprite->Size(), (Vec2{200, 200}));
    sprite->SetSpriteName("No_Such_Sprite");
    EXPECT_EQ(sprite->NativeSize(), (Vec2{}));
}

TEST_F(Widgets, ButtonTintsWhilePressedAndTaps) {
    Node* n = world.CreateNode("Button");
    auto* sprite = n->AddComponent<Sprite>("Green_Button");
    auto* button = n->AddComponent<Button>();
    ASSERT_NE(button->Collider(), nullptr);
    EXPECT_EQ(button->Collider()->Size(), sprite->Size());
    int taps = 0;
    button->OnTap.Add([&] { ++taps; });
    // Down and up are injected in separate frames, because Tap would run through both and leave no
    // moment to see the pressed tint.
    input.InjectDown(0, Camera::Main().WorldToScreen({0, 0}));
    Frame();
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(sprite->StateTint(), button->pressedTint);
    input.InjectUp(0, Camera::Main().WorldToScreen({0, 0}));
    Frame();
    EXPECT_EQ(sprite->StateTint(), Color::White());
    EXPECT_EQ(taps, 1);
    button->SetInteractable(false);
    EXPECT_EQ(sprite->StateTint(), button->disabledTint);
    // The count must stay at 1 from the earlier press: a disabled button still lies under the tap
    // but does not report it.
    Tap({0, 0});
    EXPECT_EQ(taps, 1);
    // A widget resized later takes its collider along.
    sprite->SetSize({500, 80});
    EXPECT_EQ(button->Collider()->Size(), (Vec2{500, 80}));
}

TEST_F(Widgets, TextInputTypesUpToItsLengthAndLosesFocusElsewhere) {
    Node* field = world.CreateNode("Name");
    field->AddComponent<Label>("", 40);
    field->AddComponent<TouchCollider>(Vec2{300, 60});
    auto* text = field->AddComponent<TextInput>();
    text->SetMaxLength(5);
    text->SetPlaceholder("Your name");
    Node* other = world.CreateNode("Other");
    other->SetLocalPosition({0, 400, 0});
    other->AddComponent<TouchCollider>(Vec2{100, 100});
    std::string submitted;
    text->OnSubmit.Add([&](const std::string& s) { submitted = s; });

    // The placeholder appears only in the label. Value() stays empty, so the hint can't be taken
    // for typed text.
    EXPECT_EQ(field->GetComponent<Label>()->Text(), "Your name");
    input.InjectText("Zé");  // typing before focus goes nowhere
    Frame();
    EXPECT_EQ(text->Value(), "");
    Tap({0, 0});
    ASSERT_TRUE(text->Focused());
    input.InjectText("Zé");
    // Both strings arrive in the same frame and join to the eight characters "Zébulls!", of which
    // the limit of 5 keeps "Zébul". In UTF-8 that is six bytes, so a limit counted in bytes would
    // stop one letter early.
    input.InjectText("bulls!");
    Frame();
    EXPECT_EQ(text->Value(), "Zébul");  // five characters, é is one
    EXPECT_EQ(TextInput::CountCharacters(text->Value()), 5);
    input.InjectKey(Input::Backspace);
    input.InjectKey(Input::Backspace);
    input.InjectKey(Input::Backspace);
    Frame();
    EXPECT_EQ(text->Value(), "Zé");  // three characters back, é as one
    EXPECT_EQ(field->GetComponent<Label>()->Text(), "Zé");
    input.InjectKey(Input::Return);
    Frame();
    EXPECT_EQ(submitted, "Zé");
    EXPECT_FALSE(text->Focused());
    Tap({0, 0});
    EXPECT_TRUE(text->Focused());
    // The other node sits 400 units up, well clear of the 60-high field, so this tap lands on a
    // different collider and takes the focus away.
    Tap({0, 400});
    EXPECT_FALSE(text->Focused());
    EXPECT_EQ(TextInput::FocusedInput(), nullptr);
}

TEST_F(Widgets, GridAndTableRepackTheirActiveChildren) {
    Node* g = world.CreateNode("Grid");
    auto* grid = g->AddComponent<Grid>();
    grid->cellSize = {100, 50};
    grid->maxPerLine = 2;
    for (int i = 0; i < 4; ++i) {
        g->AddChild("Item" + std::to_string(i));
    }
    // The inactive child takes no cell: Item2 moves into the second cell at x 100, and Item3 wraps
    // to the next row at y -50.
    g->Child(1)->SetActive(false);
    grid->Reposition();
    EXPECT_EQ(g->Child(0)->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(g->Child(2)->LocalPosition(), (Vec3{100, 0, 0}));
    EXPECT_EQ(g->Child(3)->LocalPosition(), (Vec3{0, -50, 0}));
    // Centring applies to the whole 2 by 2 block, so cell centres lie at x -50 and 50 and y 25 and
    // -25. The short second column still starts at the top, which puts Item3 at y 25.
    grid->centered = true;
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->Reposition();  // three items, two per column: columns of 2 and 1
    EXPECT_EQ(g->Child(0)->LocalPosition(), (Vec3{-50, 25, 0}));
    EXPECT_EQ(g->Child(2)->LocalPosition(), (Vec3{-50, -25, 0}));
    EXPECT_EQ(g->Child(3)->LocalPosition(), (Vec3{50, 25, 0}));

    Node* t = world.CreateNode("Table");
    auto* table = t->AddComponent<Table>();
    table->columns = 2;
    table->padding = {10, 4};
    const Vec2 sizes[] = {{100, 20}, {40, 60}, {80, 10}};
    for (const Vec2& s : sizes) {
        t->AddChild("Cell")->AddComponent<TouchCollider>(s);
    }
    table->Reposition();
    // Column widths 100 and 40, row heights 60 and 10.
    EXPECT_EQ(t->Child(0)->LocalPosition(), (Vec3{50, -30, 0}));
    // Children sit at their cell centres: x is 100 + 10 padding + 40 / 2 = 130. The third cell's y
    // is -(60 + 4 + 10 / 2) = -69. The block counts padding only between cells: 100 + 10 + 40 =
    // 150 wide and 60 + 4 + 10 = 74 high.
    EXPECT_EQ(t->Child(1)->LocalPosition(), (Vec3{130, -30, 0}));
    EXPECT_EQ(t->Child(2)->LocalPosition(), (Vec3{50, -69, 0}));
    EXPECT_EQ(table->BlockSize(), (Vec2{150, 74}));
}

TEST_F(Widgets, SpriteAnimationStepsThroughNumberedFrames) {
    auto& library = SpriteLibrary::Instance();
    for (int i = 0; i < 3; ++i) {
        library.Register(
            "T_Spin" + std::to_string(i),
            "<svg width='" + std::to_string(10 + i) + "' height='10'><rect width='1' height='1'/></svg>");
    }
    Node* n = world.CreateNode("Anim");
    auto* sprite = n->AddComponent<Sprite>();
    // Ten pictures a second without looping: each of the three lasts 0.1 s, and the name is the
    // prefix plus an index from 0.
    auto* anim = n->AddComponent<SpriteAnimation>("T_Spin", 10.0f, false);
    int finished = 0;
    anim->OnFinished.Add([&] { ++finished; });
    Frame();
    EXPECT_EQ(sprite->SpriteName(), "T_Spin0");
    for (int i = 0; i < 7; ++i) {  // 8 frames of 1/60 s pass 1/10 s
        Frame();
    }
    EXPECT_EQ(sprite->SpriteName(), "T_Spin1");
    // These bring the total to 38 frames, about 0.63 s, well past the 0.3 s of the three pictures.
    // The last one stays on show and the end is reported once, not on every later frame.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(sprite->SpriteName(), "T_Spin2");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(Widgets, UIRootSetsTheViewAndLabelsMeasureTheirText) {
    Node* root = world.CreateNode("UI");
    auto* ui = root->AddComponent<UIRoot>(1280.0f);
    EXPECT_FLOAT_EQ(Camera::Main().VirtualHeight(), 1280.0f);
    ui->SetVirtualHeight(1600.0f);
    EXPECT_FLOAT_EQ(Camera::Main().VirtualHeight(), 1600.0f);
    // A negative height is refused and the view keeps its 1600.
    ui->SetVirtualHeight(-1);
    EXPECT_FLOAT_EQ(Camera::Main().VirtualHeight(), 1600.0f);
    ui->SetVirtualHeight(1280.0f);

    auto* label = root->AddChild("Count")->AddComponent<Label>("0", 40);
    const float one = label->Width();
    label->SetNumber(12345LL);
    EXPECT_EQ(label->Text(), "12345");
    EXPECT_GT(label->Width(), 4 * one);
    label->SetNumber(7.6f);
    EXPECT_EQ(label->Text(), "8");
    EXPECT_NEAR(label->Height(), 40 * 1.2f, 12);
    // A text set in between is replaced by the same number shown again.
    label->SetText("wait");
    // 7.6 was already shown as 8, so a label that skipped numbers equal to the last one would
    // still read "wait" here.
    label->SetNumber(8LL);
    EXPECT_EQ(label->Text(), "8");
}

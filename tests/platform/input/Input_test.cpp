/*
 * Exercises touches, mouse, keys and collider look-up through a real world stepped frame by frame.
 * Input is injected, scripted or sent as SDL events, and takes effect when the next step runs the
 * input system, which then calls the colliders' callbacks. The fixture's targets log those
 * callbacks in one list, so tests can compare the exact order of events. Input and the main camera
 * are shared by the process, so a test that changes the view must restore it. The last test
 * compares the look-up with a simple tree walk over random scenes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// The default view: 720 x 1280 screen pixels over 1280 units, so one unit is one pixel and
// world (0, 0) is screen (360, 640).
Vec2 Screen(float worldX, float worldY) {
    return Camera::Main().WorldToScreen({worldX, worldY});
}

struct InputTest : ::testing::Test {
    World world;
    Input& input = Input::Instance();
    std::vector<std::string> events;

    void SetUp() override {
        world.AddSystem<InputSystem>();
        input.Reset();
    }
    // Builds a node with one collider whose callbacks add "name:event" to the shared log. Without
    // a parent the node becomes a root of the world; position and depth are relative to the parent
    // if there is one.
    TouchCollider* Target(const char* name, Vec2 pos, Vec2 size, int depth = 0, Node* parent = nullptr) {
        Node* n = parent != nullptr ? parent->AddChild(name) : world.CreateNode(name);
        n->SetLocalPosition({pos.x, pos.y, 0});
        n->SetDepth(depth);
        auto* c = n->AddComponent<TouchCollider>(size);
        // The callbacks keep their own copy of the name instead of the caller's pointer.
        const std::string id = name;
        c->OnTap.Add([this, id] { events.push_back(id + ":tap"); });
        c->OnDragStart.Add([this, id] { events.push_back(id + ":dragstart"); });
        c->OnDrag.Add([this, id](Vec2) { events.push_back(id + ":drag"); });
        c->OnDragEnd.Add([this, id] { events.push_back(id + ":dragend"); });
        return c;
    }
    void Frame() { world.Step(1.0f / 60.0f); }
    // Steps until the queued taps and drags have played out; without these frames, queued input
    // would reach no collider.
    void RunScript() {
        while (input.ScriptPending()) {
            Frame();
        }
    }
};

}  // namespace

TEST_F(InputTest, SmallMovesTapAndLongerMovesDrag) {
    Target("A", {0, 0}, {200, 200});
    struct Case {
        float move;
        std::vector<std::string> expected;
    };
    // The two cases around the threshold differ by only three pixels, which pins the change from
    // tap to drag closely.
    const std::vector<Case> cases = {
        {0, {"A:tap"}},
        {Input::kDragThreshold - 1, {"A:tap"}},
        {Input::kDragThreshold + 2, {"A:dragstart", "A:drag", "A:dragend"}},
    };
    for (const auto& c : cases) {
        events.clear();
        input.QueueDrag({Screen(0, 0), Screen(c.move, 0)});
        RunScript();
        // One more frame after the script would reveal a late or doubled event.
        Frame();
        EXPECT_EQ(events, c.expected) << "move " << c.move;
    }
}

TEST_F(InputTest, LiftingOffThePressedColliderIsNoTap) {
    Target("A", {0, 0}, {10, 10});
    std::vector<bool> presses;
    // The look-up doubles as a way to get at the target, which is the only collider here.
    input.Raycast(Screen(0, 0))->OnPress.Add([&](bool down) { presses.push_back(down); });
    // Lifted 8 units away: still below the drag threshold, but off the 10-unit target.
    input.QueueDrag({Screen(0, 0), Screen(8, 0)});
    RunScript();
    EXPECT_TRUE(events.empty());
    // The collider still hears that its press ended, so a pressed look can be undone even though
    // no tap follows.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, TheTopmostColliderByDepthTakesTheTouch) {
    Node* panel = world.CreateNode("Panel");
    Target("Low", {0, 0}, {200, 200}, 0, panel);
    Target("Later", {0, 0}, {200, 200}, 0, panel);  // same depth, later in the tree: on top
    EXPECT_EQ(input.Raycast(Screen(0, 0))->GetNode()->Name(), "Later");
    auto* raised = Target("Raised", {0, 0}, {200, 200}, 3);
    // "Last" is the newest in the tree but has depth 0, so it loses to the 3 of "Raised": order
    // only settles ties.
    Target("Last", {0, 0}, {200, 200}, 0);
    EXPECT_EQ(input.Raycast(Screen(0, 0)), raised);
    // Depths add up along the tree: each child now has 5 + 0 = 5 against 3. Between the two
    // children the tie remains, and "Later" wins it as before.
    panel->SetDepth(5);  // lifts both children above "Raised"
    EXPECT_EQ(input.Raycast(Screen(0, 0))->GetNode()->Name(), "Later");
    input.QueueTap(Screen(0, 0));
    RunScript();
    EXPECT_EQ(events, (std::vector<std::string>{"Later:tap"}));
}

TEST_F(InputTest, InactiveOrDisabledCollidersAreNotHit) {
    auto* back = Target("Back", {0, 0}, {400, 400});
    auto* front = Target("Front", {0, 0}, {100, 100}, 1);
    EXPECT_EQ(input.Raycast(Screen(0, 0)), front);
    // Switching off the node and switching off only the collider are separate ways to hide a
    // target, so each is tried alone.
    front->GetNode()->SetActive(false);
    EXPECT_EQ(input.Raycast(Screen(0, 0)), back);
    front->GetNode()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(input.Raycast(Screen(0, 0)), back);
    back->SetEnabled(false);
    EXPECT_EQ(input.Raycast(Screen(0, 0)), nullptr);
}

TEST_F(InputTest, RaycastUsesTheWorldBoxOfScaledAndOffsetColliders) {
    Node* parent = world.CreateNode("Parent");
    parent->SetLocalScale({2, 2, 1});
    auto* c = Target("Box", {50, 0}, {20, 10}, 0, parent);  // world centre x 100, size 40 x 20
    c->SetCenter({0, 20});                                  // raised by 20 local = 40 world
    // The box is centred at (100, 40) and spans x 80 to 120 and y 30 to 50. (119, 49) is just
    // inside the corner, (125, 40) is past the right edge, and (100, 0) is where the box would be
    // without its raised centre.
    EXPECT_EQ(input.Raycast(Screen(100, 40)), c);
    EXPECT_EQ(input.Raycast(Screen(119, 49)), c);
    EXPECT_EQ(input.Raycast(Screen(100, 0)), nullptr);
    EXPECT_EQ(input.Raycast(Screen(125, 40)), nullptr);
    // A zoomed view (more units on screen) moves the same box under other pixels.
    Camera::Main().SetVirtualHeight(2560);
    EXPECT_EQ(input.Raycast(Screen(100, 40)), c);
    // At 2560 units a pixel covers two units, so this pixel, (460, 600), is world (200, 80),
    // outside the box. The box centre now appears at pixel (410, 620).
    EXPECT_EQ(input.Raycast({360 + 100, 640 - 40}), nullptr);
    // The main camera outlives this test, and the others count on one unit per pixel.
    Camera::Main().SetVirtualHeight(1280);
}

TEST_F(InputTest, ASecondFingerNeitherStartsNorBreaksTheDrag) {
    Target("A", {0, 0}, {200, 200});
    Target("B", {0, 300}, {200, 200});
    input.InjectDown(0, Screen(0, 0));
    Frame();
    input.InjectDown(1, Screen(0, 300));  // lands on B: no press, no tap for B
    input.InjectMove(0, Screen(40, 0));
    Frame();
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // Finger 1 moves 100 units, farther than the 40 that made finger 0 drag, and still adds no
    // event.
    input.InjectMove(1, Screen(100, 300));
    input.InjectUp(1, Screen(100, 300));
    Frame();
    EXPECT_EQ(input.TouchCount(), 2);  // the lifted finger stays listed for its last frame
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 1);
    input.InjectUp(0, Screen(40, 0));
    Frame();
    // There is a single "A:drag" because finger 0 moved only once, and nothing from B, although
    // the second finger went down and up on it.
    EXPECT_EQ(events, (std::vector<std::string>{"A:dragstart", "A:drag", "A:dragend"}));
}

TEST_F(InputTest, TheDragsTouchIsListedWhenItsDragEnds) {
    auto* a = Target("A", {0, 0}, {200, 200});
    // No touch count can be -1, so the check also fails if the callback never runs.
    int countAtEnd = -1;
    Vec2 where;
    // The touch is read inside the callback, because a lifted finger is listed only for its last
    // frame.
    a->OnDragEnd.Add([&] {
        countAtEnd = input.TouchCount();
        where = input.GetTouch(0).position;
    });
    input.QueueDrag({Screen(0, 0), Screen(0, 200)}, 4);
    RunScript();
    EXPECT_EQ(countAtEnd, 1);
    EXPECT_EQ(where, Screen(0, 200));
}

TEST_F(InputTest, BackKeyCountsOnlyInTheFrameItWentDown) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(input.HandleEvent(key));
    EXPECT_FALSE(input.BackKeyDown());  // applied with the next frame
    Frame();
    EXPECT_TRUE(input.BackKeyDown());
    key.key.repeat = 1;  // held down: no new edge
    input.HandleEvent(key);
    Frame();
    EXPECT_FALSE(input.BackKeyDown());
    key.key.repeat = 0;
    // The system back key, as SDL reports it on Android, has the same effect as Escape.
    key.key.keysym.sym = SDLK_AC_BACK;
    input.HandleEvent(key);
    Frame();
    EXPECT_TRUE(input.BackKeyDown());
}

// Keys by where they sit (a French layout's A sits where Q does), arrows repeating, the others once.
TEST_F(InputTest, KeysBecomeControlsByTheirPlace) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int repeat;
        std::vector<Control> controls;
    };
    // Q sends the symbol of A and still gives Lane1, so the scancode decides. With repeat set,
    // Down still counts while W and Return give nothing. Escape yields no control, as it serves as
    // the back key.
    const std::vector<Case> cases{
        {SDL_SCANCODE_1, SDLK_1, 0, {Control::Slot1}},
        {SDL_SCANCODE_4, SDLK_4, 0, {Control::Slot4}},
        {SDL_SCANCODE_5, SDLK_5, 0, {}},
        {SDL_SCANCODE_Q, SDLK_a, 0, {Control::Lane1}},
        {SDL_SCANCODE_T, SDLK_t, 0, {Control::Lane5}},
        {SDL_SCANCODE_Y, SDLK_y, 0, {}},
        {SDL_SCANCODE_W, SDLK_w, 1, {}},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, {Control::Left}},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 1, {Control::Down}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, {Control::Confirm}},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, {Control::Confirm}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 1, {}},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = c.scancode;
        key.key.keysym.sym = c.sym;
        key.key.repeat = static_cast<Uint8>(c.repeat);
        input.HandleEvent(key);
        Frame();
        std::vector<Control> got;
        for (const ControlPress& press : input.Controls()) {
            EXPECT_EQ(press.device, kKeyboard);
            got.push_back(press.control);
        }
        EXPECT_EQ(got, c.controls);
        Frame();
        EXPECT_TRUE(input.Controls().empty());  // only in the frame the key went down
    }
}

TEST_F(InputTest, AControlTakenByOneReaderIsGoneForTheNext) {
    input.InjectControl(Control::Left, kKeyboard);
    input.InjectControl(Control::Left, kGamepad);
    input.InjectControl(Control::Confirm, kGamepad);
    Frame();
    EXPECT_TRUE(input.HasControls(kKeyboard));
    // Of the three presses this removes only the gamepad's Left. The keyboard's Left stays but
    // does not match the second attempt, and together with the gamepad's Confirm it makes up the 2
    // taken below.
    EXPECT_TRUE(input.TakeControl(Control::Left, kGamepad));
    EXPECT_FALSE(input.TakeControl(Control::Left, kGamepad));
    EXPECT_EQ(input.TakeControls(kAnyControlDevice), 2);
    EXPECT_FALSE(input.HasControls(kAnyControlDevice));
}

TEST_F(InputTest, APressWithoutAFingerTapsButWaitsForAFingerToLetGo) {
    TouchCollider* a = Target("A", {0, 0}, {200, 200});
    Target("B", {0, 400}, {200, 200});
    std::vector<bool> presses;
    a->OnPress.Add([&](bool down) { presses.push_back(down); });
    // The press, release and tap all happen inside this call: no frame runs before the checks, and
    // no touch is listed.
    input.PressWithoutFinger(*a);
    EXPECT_EQ(events, (std::vector<std::string>{"A:tap"}));
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(input.Touches().empty());

    input.InjectDown(0, Screen(0, 400));
    Frame();
    input.PressWithoutFinger(*a);  // a finger holds B: a key must not cut in
    EXPECT_EQ(events.size(), 1u);
    // The collider is disabled while the finger still holds B. After the finger lifts, the last
    // call is therefore refused because of the disabled collider, and the only new event is B's
    // own tap.
    a->SetEnabled(false);
    input.InjectUp(0, Screen(0, 400));
    Frame();
    input.PressWithoutFinger(*a);
    EXPECT_EQ(events, (std::vector<std::string>{"A:tap", "B:tap"}));
}

TEST_F(InputTest, MouseIsOneFingerAndTouchMiceAreIgnored) {
    Target("A", {0, 0}, {200, 200});
    const Vec2 p = Screen(0, 0);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch
    input.HandleEvent(e);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    // The same event with an ordinary mouse id now counts as a finger.
    e.button.which = 0;
    input.HandleEvent(e);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"A:tap"}));

    // A real finger, reported in parts of the screen.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = 3;
    // Half of 720 by 1280 is pixel (360, 640), which is world (0, 0), the centre of A.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    input.HandleEvent(f);
    f.type = SDL_FINGERUP;
    // Down and up arrive before the same frame, and the tap must not be lost even so.
    input.HandleEvent(f);
    Frame();
    EXPECT_EQ(events.back(), "A:tap");
    EXPECT_EQ(events.size(), 2u);
}

namespace {

// What is on top under a point, found the plain way: the whole tree in drawing order (a node's
// own components, then its children), the highest effective depth winning, the later on a tie.
TouchCollider* TopmostByWalking(const Node& node, int parentDepth, Vec2 point, TouchCollider*& best,
                                int& bestDepth) {
    // Stopping here leaves out the whole subtree, since children of an inactive or dying node
    // cannot be hit either.
    if (!node.ActiveInHierarchy() || node.IsDestroying()) {
        return best;
    }
    const int depth = parentDepth + node.Depth();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TouchCollider*>(node.ComponentAt(i));
        // Using >= lets a later collider replace an equal one, which gives the tie rule. bestDepth
        // has a meaning only once best is set, hence the null check before it.
        if (c != nullptr && c->Hittable() && c->ContainsWorldPoint(point) &&
            (best == nullptr || depth >= bestDepth)) {
            best = c;
            bestDepth = depth;
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        // The children get the summed depth, and best is passed by reference, so one running
        // winner is kept across the entire walk.
        TopmostByWalking(*node.Child(i), depth, point, best, bestDepth);
    }
    return best;
}

}  // namespace

// Random trees of overlapping colliders at mixed depths, some inactive, disabled, several on one
// node or nested, some in a second world: the look-up always agrees with the plain walk.
TEST_F(InputTest, TheLookUpFindsWhatTheTreeWalkFinds) {
    World other;
    // This collider covers every probed point but belongs to another world, so a look-up that
    // mixed worlds would return it.
    other.CreateNode("Elsewhere")->AddComponent<TouchCollider>(Vec2{2000, 2000});
    // The fixed seed makes each run build the same scenes, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The product wraps at 32 bits by design. The shift below drops the low bits, which repeat
        // after short cycles in a generator of this kind, and the remainder gives 0 to range - 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<Node*> nodes;
        for (int i = 0; i < 30; ++i) {
            // The first node and about a quarter of the rest become roots; the others hang below
            // any earlier node, so nesting can go deep.
            Node* parent =
                nodes.empty() || next(4) == 0 ? nullptr : nodes[next(static_cast<int>(nodes.size()))];
            Node* n = parent != nullptr ? parent->AddChild("n") : world.CreateNode("n");
            n->SetLocalPosition(
                {static_cast<float>(next(200) - 100), static_cast<float>(next(200) - 100), 0});
            // Depths run from -2 to 2, a range narrow enough to produce many ties as well as
            // negative values.
            n->SetDepth(next(5) - 2);
            // A node gets no, one or two colliders, 40 to 239 units on a side, and about one in
            // six is disabled.
            for (int k = next(3); k > 0; --k) {
                auto* c = n->AddComponent<TouchCollider>(
                    Vec2{static_cast<float>(40 + next(200)), static_cast<float>(40 + next(200))});
                c->SetEnabled(next(6) != 0);
            }
            nodes.push_back(n);
        }
        for (Node* n : nodes) {
            if (next(8) == 0) {
                n->SetActive(false);
            }
        }
        for (int probe = 0; probe < 20; ++probe) {
            const Vec2 point{static_cast<float>(next(300) - 150), static_cast<float>(next(300) - 150)};
            // Starts again for each point but is shared by all roots, so that a later root can
            // beat an earlier one, just as siblings do.
            TouchCollider* expected = nullptr;
            int depth = 0;
            for (Node* root : world.RootNodes()) {
                TopmostByWalking(*root, 0, point, expected, depth);
            }
            ASSERT_EQ(input.Raycast(world, Screen(point.x, point.y)), expected) << "round " << round;
        }
        for (Node* root : world.RootNodes()) {
            root->Destroy();
        }
        // The step comes after the roots are destroyed, so the next round also tests the look-up
        // after a whole scene has been removed.
        Frame();
    }
}

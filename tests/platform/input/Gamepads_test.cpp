/*
 * Feeds hand-made SDL controller events to the gamepad code and checks the controls that come out.
 * An event goes through HandleEvent into the shared Input object, and a step of the world then
 * makes it visible for one frame. Stick events also need an open pad, which a virtual joystick and
 * a call to Poll provide.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Controller events as SDL sends them, without a device: what each becomes.
struct GamepadsTest : ::testing::Test {
    World world;
    // Input is one object for the whole process, so it is reset before and after each test to keep
    // presses from leaking into the next.
    Input& input = Input::Instance();
    Gamepads pads;

    void SetUp() override {
        world.AddSystem<InputSystem>();
        input.Reset();
    }
    void TearDown() override { input.Reset(); }

    // Steps the world once, which runs the input system, and returns the controls of that frame.
    // Each call moves on a frame, so BackKeyDown has to be read before the next call.
    std::vector<Control> Frame() {
        world.Step(1.0f / 60.0f);
        std::vector<Control> got;
        for (const ControlPress& press : input.Controls()) {
            EXPECT_EQ(press.device, kGamepad);
            got.push_back(press.control);
        }
        return got;
    }
};

TEST_F(GamepadsTest, ButtonsBecomeControlsAndBOrBackIsTheBackKey) {
    struct Case {
        SDL_GameControllerButton button;
        std::vector<Control> controls;
        bool back;
    };
    const std::vector<Case> cases{
        {SDL_CONTROLLER_BUTTON_A, {Control::Confirm}, false},
        {SDL_CONTROLLER_BUTTON_B, {}, true},
        {SDL_CONTROLLER_BUTTON_BACK, {}, true},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Control::SlotPrevious}, false},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Control::SlotNext}, false},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Control::Up}, false},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Control::Left}, false},
        {SDL_CONTROLLER_BUTTON_X, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(c.button);
        // The event counts as handled even when the button has no meaning, as with X; a release is
        // handled too but yields no control.
        EXPECT_TRUE(pads.HandleEvent(e, input));
        EXPECT_EQ(Frame(), c.controls);
        EXPECT_EQ(input.BackKeyDown(), c.back);
        e.type = SDL_CONTROLLERBUTTONUP;
        EXPECT_TRUE(pads.HandleEvent(e, input));
        EXPECT_TRUE(Frame().empty());
    }
    SDL_Event key{};
    // A keyboard event is not taken, so the caller can pass it on.
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.HandleEvent(key, input));
}

TEST_F(GamepadsTest, AStickPushCountsOnceUntilItComesBack) {
    // A stick's state is its pad's: one on SDL's virtual joystick for the axis events to come from.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Poll is what picks up newly attached pads; axis events sent before it would have no open pad
    // to belong to.
    pads.Poll(input);
    ASSERT_EQ(pads.Count(), 1);
    // The attach call returned a device index, while SDL's events name a pad by its instance id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);

    struct Step {
        float value;
        std::vector<Control> controls;
    };
    const std::vector<Step> steps{
        {0.45f, {}},               // under half: nothing yet
        {0.6f, {Control::Right}},  // past half: one step
        {0.9f, {}},                // held: no more
        {0.4f, {}},                // eased off, but not back under a third
        {0.7f, {}},
        {0.2f, {}},  // back: ready again
        {0.55f, {Control::Right}},
        {-0.8f, {Control::Left}},  // straight across
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = id;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        // Scaled to SDL's range, 0.6 becomes 19660, above half (16383), and 0.4 becomes 13106,
        // still above a third (10922). That is why the later 0.7 gives nothing until 0.2, or 6553,
        // has released the stick.
        e.caxis.value = static_cast<Sint16>(step.value * 32767.0f);
        pads.HandleEvent(e, input);
        EXPECT_EQ(Frame(), step.controls);
    }
    SDL_Event up{};
    up.type = SDL_CONTROLLERAXISMOTION;
    up.caxis.which = id;
    up.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's vertical axis is negative upwards. The horizontal axis is still at -0.8 from the last
    // step, yet only Up is reported, so the axes are tracked separately.
    up.caxis.value = -32767;
    pads.HandleEvent(up, input);
    EXPECT_EQ(Frame(), std::vector<Control>{Control::Up});

    // Detaching and polling again closes the pad, so that no virtual device remains for later
    // tests.
    SDL_JoystickDetachVirtual(index);
    pads.Poll(input);
    EXPECT_EQ(pads.Count(), 0);
}

}  // namespace

// A gamepad through SDL's game controller API, played on SDL's virtual joystick: plugged in and out
// while the game runs, its buttons and stick on the menus and in a match.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MatchScenario.h"
#include "app/GameScenes.h"
#include "game/battle/HR_DeviceCardPlay.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/ui/ButtonFocus.h"

namespace {

using HornRush::HR_MatchCommands;
using HornRush::HR_PlayerScript;
using HornRush::MatchSide;

// A game controller that is only SDL's: every button and axis a standard pad has.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick_ != nullptr; }
    void Unplug() {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(index_);
            joystick_ = nullptr;
        }
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// The frames of a game with a gamepad: SDL's controller events polled before each frame.
class PadFrames {
public:
    explicit PadFrames(TestSupport::Harness& h) : h_(h) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            pads.Poll(Platform::Input::Instance());
            h_.Frames(1);
        }
    }
    void Press(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.Button(button, true);
        Frames(1);
        pad.Button(button, false);
        Frames(1);
    }

    Platform::Gamepads pads;

private:
    TestSupport::Harness& h_;
};

std::string Ringed(TestSupport::Harness& h) {
    const Platform::TouchCollider* focused = h.World().GetSystem<Platform::ButtonFocus>()->Focused();
    return focused != nullptr ? focused->GetNode()->Name() : "";
}

bool Shown(TestSupport::Harness& h, const char* name) {
    const Platform::Node* node = h.Find(name);
    return node != nullptr && node->ActiveInHierarchy();
}

std::vector<std::pair<int, int>> BluePlays() {
    std::vector<std::pair<int, int>> plays;
    for (const auto& command : HR_MatchCommands::Instance()->Applied()) {
        if (command.side == MatchSide::Blue) {
            plays.emplace_back(command.slot + 1, command.lane);
        }
    }
    return plays;
}

TEST(GamepadPlay, AVirtualPadPressesTheMenuAndPlaysCards) {
    ScreenTests::StartFresh();
    ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
    TestSupport::Harness h(11);
    PadFrames game(h);
    ASSERT_TRUE(game.pads.Started());
    ASSERT_TRUE(h.Load("HR_MainMenu"));
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    game.Frames(30);
    ASSERT_EQ(game.pads.Count(), 1);

    // The menu: the d-pad shows the ring, A presses VS COMPUTER.
    game.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(Ringed(h), "btn_PlayWithAI");
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(h.Until([] { return HornRush::HR_InGameManager::Instance() != nullptr; }, 5.0));
    HR_PlayerScript& blue = *HornRush::HR_InGameManager::Instance()->PlayerScript;
    ASSERT_TRUE(h.Until([&] { return blue.isUpdateUI; }, 15.0));
    Scenario::Match::FillMana(blue);
    blue.fManaFillStopeBy = 100.0f;

    // The right shoulder picks the first card that can be played, the stick moves one lane a push
    // (held past half its travel it counts once), A plays.
    game.Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    ASSERT_EQ(blue.selectedCrad, blue.listSlots[0]);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    game.Frames(10);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    game.Frames(1);
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    game.Frames(2);
    EXPECT_EQ(BluePlays(), (std::vector<std::pair<int, int>>{{1, 4}}));

    // The shoulders step over the hand; the d-pad walks the lanes.
    game.Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    game.Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    game.Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    ASSERT_EQ(blue.selectedCrad, blue.listSlots[1]);
    for (int i = 0; i < 3; ++i) {
        game.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    }
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    game.Frames(2);
    EXPECT_EQ(BluePlays(), (std::vector<std::pair<int, int>>{{1, 4}, {2, 1}}));

    // B is the back key: the match pauses; A shows the ring on RESUME, A again resumes.
    game.Press(pad, SDL_CONTROLLER_BUTTON_B);
    game.Frames(10);
    ASSERT_TRUE(Shown(h, "PauseScreen"));
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Ringed(h), "btn_PauseResume");
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    game.Frames(30);
    EXPECT_FALSE(Shown(h, "PauseScreen"));

    // Unplugged, the pad is closed; plugged in again, it plays on.
    pad.Unplug();
    game.Frames(2);
    EXPECT_EQ(game.pads.Count(), 0);
    VirtualPad again;
    game.Frames(2);
    ASSERT_EQ(game.pads.Count(), 1);
    game.Press(again, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    game.Press(again, SDL_CONTROLLER_BUTTON_A);
    game.Frames(2);
    EXPECT_EQ(BluePlays().size(), 3u);
}

}  // namespace

namespace {

// Two players on one device: the pad is the top player's, whatever the keys and fingers do below.
TEST(GamepadPlay, InATwoPlayerMatchThePadPlaysTheTopSide) {
    HornRush::App::GameScenes::RegisterAll();
    Scenario::Match match(Scenario::Mode::VsPlayer, 12);
    PadFrames game(match.H());
    VirtualPad pad;
    game.Frames(2);
    ASSERT_TRUE(match.UntilPlaying());
    HR_PlayerScript& red = match.Red();
    for (HR_PlayerScript* side : {&match.Blue(), &red}) {
        Scenario::Match::FillMana(*side);
        side->fManaFillStopeBy = 100.0f;
    }
    game.Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(match.Blue().selectedCrad, nullptr);
    ASSERT_NE(red.selectedCrad, nullptr);
    game.Press(pad, SDL_CONTROLLER_BUTTON_A);
    game.Frames(2);
    ASSERT_EQ(HR_MatchCommands::Instance()->Applied().size(), 1u);
    EXPECT_EQ(HR_MatchCommands::Instance()->Applied().front().side, MatchSide::Red);
    EXPECT_EQ(HR_MatchCommands::Instance()->Applied().front().lane, 3);
}

}  // namespace

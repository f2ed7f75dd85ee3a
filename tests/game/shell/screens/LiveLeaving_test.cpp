#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/MatchCommandSource.h"
#include "game/shell/screens/HR_PauseScreenScript.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/ui/Label.h"

namespace {

using HornRush::HR_InGameManager;
using HornRush::PlayerProfile;
using ScreenTests::Progress;
using ScreenTests::Shown;

// The ways a player tries to leave a match.
enum class Way { PauseScreen, BackKey, WindowClose };

const char* NameOf(Way way) {
    switch (way) {
        case Way::PauseScreen:
            return "pause screen";
        case Way::BackKey:
            return "back key";
        case Way::WindowClose:
            return "window close";
    }
    return "";
}

// The other player, who goes silent from a tick on: the match holds its frames from there.
class SilentPeer : public HornRush::MatchCommandSource {
public:
    std::int64_t silentAfter = -1;  // -1: every tick's plays are here
    bool Ready(std::int64_t tick) override { return silentAfter < 0 || tick <= silentAfter; }
    void CommandsFor(std::int64_t, HornRush::MatchSide, std::vector<HornRush::MatchCommand>&) override {}
};

class LiveLeavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTests::StartFresh();
        ScreenTests::SetProfile(Progress::Finished, true);
        PlayerProfile::isAIMode = false;
        PlayerProfile::isLiveMode = true;
        PlayerProfile::round_result = "won";
        ASSERT_TRUE(h.Load("HR_InGame"));
        manager = HR_InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->OnLeftLiveMatch.Add([this] { ++left; });
        // Past the count-down: the clock runs.
        ASSERT_TRUE(h.Until([&] { return manager->iTimerValues < HR_InGameManager::kMatchSeconds; }, 10.0));
    }
    void TearDown() override { PlayerProfile::isLiveMode = false; }

    void Back() {
        Platform::Input::Instance().InjectBack();
        h.Frames(1);
    }
    // Tries to leave that way; true when the game quits at once.
    bool TryToLeave(Way way) {
        switch (way) {
            case Way::PauseScreen:
                EXPECT_TRUE(h.Tap("m_PauseButton"));
                EXPECT_TRUE(Shown(h, "PauseScreen"));
                if (const auto* pause = h.Get<HornRush::HR_PauseScreenScript>("PauseScreen");
                    pause != nullptr && pause->lbl_Title != nullptr) {
                    EXPECT_EQ(pause->lbl_Title->Text(), "LIVE MATCH");
                } else {
                    ADD_FAILURE() << "the pause screen has no title";
                }
                EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
                EXPECT_TRUE(h.Tap("btn_PauseMainMenu"));
                return false;
            case Way::BackKey:
                Back();
                return false;
            case Way::WindowClose: {
                const bool quits = h.World().AskToClose();
                h.Frames(1);
                return quits;
            }
        }
        return true;
    }
    // Answers the prompt with STAY as a player who came that way would, and closes the pause
    // screen that way led through.
    void Stay(Way way) {
        if (way == Way::BackKey) {
            Back();
        } else {
            EXPECT_TRUE(h.Tap("btn_StayInMatch"));
        }
        EXPECT_FALSE(Shown(h, "LeaveMatchPrompt"));
        if (way == Way::PauseScreen) {
            EXPECT_TRUE(h.Tap("btn_PauseResume"));
            EXPECT_FALSE(Shown(h, "PauseScreen"));
        }
    }

    TestSupport::Harness h;
    HR_InGameManager* manager = nullptr;
    int left = 0;
};

}  // namespace

// Every way out asks first; the match clock and the ticks run on while the prompt shows; "STAY"
// (or the back key) keeps the match, "LEAVE" ends it here as abandoned, tells the live room's
// owner once, and then quits (window close) or opens the main menu.
TEST_F(LiveLeavingTest, EveryWayOutAsksFirstAndTheMatchRunsOnMeanwhile) {
    for (const Way way : {Way::PauseScreen, Way::BackKey, Way::WindowClose}) {
        SCOPED_TRACE(NameOf(way));
        ASSERT_FALSE(TryToLeave(way));
        ASSERT_TRUE(Shown(h, "LeaveMatchPrompt"));
        EXPECT_EQ(h.World().SceneName(), "HR_InGame");
        const int clock = manager->iTimerValues;
        const std::int64_t tick = HornRush::HR_MatchCommands::Instance()->Tick();
        h.Seconds(3.0);
        EXPECT_EQ(manager->iTimerValues, clock - 3);
        EXPECT_GE(HornRush::HR_MatchCommands::Instance()->Tick(), tick + 179);
        EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
        // A second close while asking is held too.
        EXPECT_FALSE(h.World().AskToClose());

        Stay(way);
        EXPECT_EQ(left, 0);
        EXPECT_FALSE(manager->LeftLiveMatch());
    }

    for (const Way way : {Way::PauseScreen, Way::BackKey, Way::WindowClose}) {
        SCOPED_TRACE(NameOf(way));
        if (way != Way::PauseScreen) {
            SetUp();
        }
        ASSERT_FALSE(TryToLeave(way));
        ASSERT_TRUE(h.Tap("btn_LeaveMatch"));
        EXPECT_EQ(left, 1);
        EXPECT_EQ(PlayerProfile::round_result, "abandoned");
        EXPECT_EQ(PlayerProfile::last_round_result(), "abandoned");
        h.Frames(3);
        if (way == Way::WindowClose) {
            EXPECT_TRUE(h.World().QuitRequested());
        } else {
            EXPECT_FALSE(h.World().QuitRequested());
            EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
        }
        left = 0;
    }
}

// While the other player's turns are missing only the match waits: the pause button, the pause
// screen, the back key and a window close still open the prompt; STAY keeps waiting (the match
// goes on once the turns come), LEAVE leaves at once without waiting for them.
TEST_F(LiveLeavingTest, ThePromptAnswersWhileTheMatchWaitsForTheOtherPlayer) {
    auto peer = std::make_shared<SilentPeer>();
    HornRush::HR_MatchCommands::NextMatch().sources[static_cast<std::size_t>(HornRush::MatchSide::Red)] =
        peer;
    ASSERT_TRUE(h.Load("HR_InGame"));
    manager = HR_InGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->OnLeftLiveMatch.Add([this] { ++left; });
    h.HeedFrameGate(true);
    ASSERT_TRUE(h.Until([&] { return manager->iTimerValues < HR_InGameManager::kMatchSeconds; }, 10.0));
    auto* commands = HornRush::HR_MatchCommands::Instance();

    for (const Way way : {Way::PauseScreen, Way::BackKey, Way::WindowClose}) {
        SCOPED_TRACE(NameOf(way));
        peer->silentAfter = commands->Tick();
        h.Frames(2);
        ASSERT_TRUE(commands->Waiting());
        const std::int64_t tick = commands->Tick();
        const int clock = manager->iTimerValues;

        ASSERT_FALSE(TryToLeave(way));
        ASSERT_TRUE(Shown(h, "LeaveMatchPrompt"));
        Stay(way);
        h.Seconds(1.0);
        EXPECT_EQ(commands->Tick(), tick);
        EXPECT_EQ(manager->iTimerValues, clock);
        EXPECT_TRUE(commands->Waiting());
        EXPECT_EQ(left, 0);

        peer->silentAfter = -1;
        h.Frames(10);
        EXPECT_EQ(commands->Tick(), tick + 10);
        EXPECT_FALSE(commands->Waiting());
    }

    peer->silentAfter = commands->Tick();
    h.Frames(2);
    ASSERT_TRUE(commands->Waiting());
    Back();
    ASSERT_TRUE(Shown(h, "LeaveMatchPrompt"));
    ASSERT_TRUE(h.Tap("btn_LeaveMatch"));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(PlayerProfile::round_result, "abandoned");
    EXPECT_EQ(PlayerProfile::last_round_result(), "abandoned");
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    EXPECT_EQ(h.World().GetFrameGate(), nullptr);
}

// Nothing is held outside a live match still being played, and a live match never pauses when
// the window comes back.
TEST_F(LiveLeavingTest, OnlyALiveMatchStillPlayedIsHeld) {
    h.World().SendApplicationFocus(true);
    h.Frames(1);
    EXPECT_FALSE(Shown(h, "PauseScreen"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);

    // Decided: the banners show, and a close quits as in any match.
    manager->ReduceHealthBarFor(false, 1000.0f);
    ASSERT_TRUE(manager->OutcomeDecided());
    h.Frames(1);
    EXPECT_TRUE(h.World().AskToClose());
    EXPECT_FALSE(Shown(h, "LeaveMatchPrompt"));

    // Two players on one device: nothing asks, the pause freezes.
    PlayerProfile::isLiveMode = false;
    PlayerProfile::round_type = "vs_player";
    ASSERT_TRUE(h.Load("HR_InGame"));
    h.Seconds(5.0);
    EXPECT_TRUE(h.World().AskToClose());
    Back();
    EXPECT_TRUE(Shown(h, "PauseScreen"));
    EXPECT_FALSE(Shown(h, "LeaveMatchPrompt"));
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.0f);
}

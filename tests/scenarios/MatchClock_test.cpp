#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchScenario.h"
#include "game/shell/MyGameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

bool Playing(const HornRush::MyGameManager::Clip& clip) {
    const HornRush::MyGameManager* manager = HornRush::MyGameManager::Instance();
    if (manager == nullptr || !clip) {
        return false;
    }
    for (const Platform::AudioSource* source : manager->m_AudioSource) {
        if (source->IsPlaying() && source->Clip() == clip) {
            return true;
        }
    }
    return false;
}

std::string Text(const Platform::Label* label) {
    return label != nullptr && label->GetNode()->ActiveInHierarchy() ? label->Text() : std::string();
}

}  // namespace

// The clock counts 01:45 down to 00:00 a second a step, turns red with the buzzer at 00:10, and
// the match ends one tick after 00:00; with equal health the outcome is a draw after "Time's Up".
TEST(MatchClock, RunsDownAndEndsInADrawAtEqualHealth) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& manager = m.Manager();
    Platform::Label* clock = manager.lbl_GameTimer;

    std::vector<std::string> shown;
    std::vector<int> changedAt;
    int frame = 0;
    int endFrame = -1;
    bool redAtTen = false;
    bool buzzerAtTen = false;
    while (frame < 60 * 115 && endFrame < 0) {
        m.H().Frames(1);
        ++frame;
        if (shown.empty() || shown.back() != clock->Text()) {
            shown.push_back(clock->Text());
            changedAt.push_back(frame);
            if (clock->Text() == "00:10") {
                redAtTen = clock->GetColor() == Platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
                buzzerAtTen = Playing(HornRush::MyGameManager::Instance()->Timer_buzzer);
            }
        }
        if (manager.isGameOver) {
            endFrame = frame;
        }
    }
    ASSERT_EQ(shown.size(), 106u);
    EXPECT_EQ(shown.front(), "01:45");
    EXPECT_EQ(shown[45], "01:00");
    EXPECT_EQ(shown[96], "00:09");
    EXPECT_EQ(shown.back(), "00:00");
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        EXPECT_NEAR(changedAt[i] - changedAt[i - 1], 60, 1) << shown[i];
    }
    EXPECT_TRUE(redAtTen);
    EXPECT_TRUE(buzzerAtTen);
    // The red stays; the pulse is over.
    EXPECT_EQ(clock->GetColor(), Platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(clock->GetNode()->LocalScale().x, 1.0f);
    // One tick after 00:00 (and the frame the end sequence waits).
    ASSERT_GT(endFrame, 0);
    EXPECT_NEAR(endFrame - changedAt.back(), 61, 1);

    m.H().Seconds(0.1);
    EXPECT_EQ(Text(manager.lbl_YourGameStatusText), "Time's Up");
    EXPECT_EQ(Text(manager.lbl_OppGameStatusText), "Time's Up");
    m.H().Seconds(2.0);
    EXPECT_EQ(Text(manager.lbl_YourGameStatusText), "Tie");
    EXPECT_EQ(Text(manager.lbl_OppGameStatusText), "Tie");
    EXPECT_FALSE(manager.hasResult);
    m.H().Seconds(1.6);
    EXPECT_TRUE(manager.hasResult);
    EXPECT_TRUE(manager.resultDraw);
}

// A knock-out while the clock still shows 00:02 shows the outcome at once; one at 00:01 shows
// "Time's Up" first.
TEST(MatchClock, KnockOutBannersDependOnTheClock) {
    struct Case {
        int clockAtKnockOut;
        const char* firstBanner;
    };
    for (const Case c : {Case{2, "YOU WIN"}, Case{1, "Time's Up"}}) {
        SCOPED_TRACE(c.clockAtKnockOut);
        Match m(Mode::VsPlayer);
        ASSERT_TRUE(m.UntilPlaying());
        auto& manager = m.Manager();
        manager.iTimerValues = 4;
        const std::string wanted = HornRush::HR_InGameManager::ClockText(c.clockAtKnockOut);
        ASSERT_TRUE(m.H().Until([&] { return manager.lbl_GameTimer->Text() == wanted; }, 10.0));
        manager.ReduceHealthBarFor(false, 100.0f);
        EXPECT_TRUE(manager.isGameOver);
        m.H().Seconds(0.1);
        EXPECT_EQ(Text(manager.lbl_YourGameStatusText), c.firstBanner);
        m.H().Seconds(2.2);
        EXPECT_EQ(Text(manager.lbl_YourGameStatusText), "YOU WIN");
        EXPECT_EQ(Text(manager.lbl_OppGameStatusText), "YOU LOSe");
        m.H().Seconds(2.0);
        EXPECT_TRUE(manager.hasResult);
        EXPECT_FALSE(manager.resultBlueLose);
        EXPECT_FALSE(manager.resultDraw);
    }
}

// The clock decides by health at time-out: any difference wins.
TEST(MatchClock, TimeOutGoesToTheHealthierSide) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& manager = m.Manager();
    manager.iTimerValues = 2;
    manager.ReduceHealthBarFor(true, 1.0f);
    ASSERT_TRUE(m.H().Until([&] { return manager.hasResult; }, 10.0));
    EXPECT_TRUE(manager.resultBlueLose);
    EXPECT_FALSE(manager.resultDraw);
    EXPECT_EQ(manager.lbl_YourGameStatusText->Text(), "YOU LOSe");
    EXPECT_EQ(manager.lbl_OppGameStatusText->Text(), "YOU WIN");
}

// The clock decides with blue ahead; a bull scoring in the very next frame (a knock-out of blue, or
// a plain hit) changes neither the outcome nor the health, and the match ends once.
TEST(MatchClock, AHitInTheFrameAfterTheClockDecidedChangesNothing) {
    for (const float hit : {100.0f, 1.0f}) {
        SCOPED_TRACE(hit);
        Match m(Mode::VsPlayer);
        ASSERT_TRUE(m.UntilPlaying());
        auto& manager = m.Manager();
        manager.ReduceHealthBarFor(false, 2.0f);  // blue ahead
        manager.iTimerValues = -1;                // the next tick decides
        ASSERT_TRUE(m.H().Until([&] { return manager.OutcomeDecided(); }, 3.0));
        const float blueHealth = manager.PlayerScript->HealthValue();
        manager.ReduceHealthBarFor(true, hit);
        m.H().Frames(1);
        manager.ReduceHealthBarFor(true, hit);
        EXPECT_EQ(manager.PlayerScript->HealthValue(), blueHealth);
        ASSERT_TRUE(m.H().Until([&] { return manager.hasResult; }, 10.0));
        m.H().Seconds(6.0);  // long enough for a second end sequence to hand over its outcome
        EXPECT_FALSE(manager.resultBlueLose);
        EXPECT_FALSE(manager.resultDraw);
        EXPECT_EQ(manager.PlayerScript->HealthValue(), blueHealth);
    }
}

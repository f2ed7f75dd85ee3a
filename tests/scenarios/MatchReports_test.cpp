/*
 * Checks what a match does around its start: the events it logs, the count-down under a pause, the
 * zoom of the view and the size of the two halves. Logged events are caught by a callback and
 * copied into one list shared by the whole program, which the test then searches by name. The
 * other tests read the scene's own labels and nodes after stepping the harness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchScenario.h"
#include "analytics/core/GameAnalyticEvents.h"
#include "game/shell/PlayerProfile.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

struct Logged {
    std::string name;
    Orlo::Core::ParamDict parameters;
};
// The list lives until the program ends and nothing here empties it, so Find returns the oldest
// event of a name.
std::vector<Logged>& Events() {
    static std::vector<Logged> events;
    return events;
}
// Copies the parameters, so a stored event does not depend on the caller's dictionary after the
// call; a null pointer is stored as an empty one.
void Record(bool /*isGame*/, const std::string& name, Orlo::Core::ParamDict* parameters) {
    Events().push_back({name, parameters != nullptr ? *parameters : Orlo::Core::ParamDict()});
}

const Logged* Find(const std::string& name) {
    for (const Logged& e : Events()) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// A missing key or a value of another type gives T{}, such as 0 or an empty string, instead of
// throwing.
template <typename T>
T Param(const Logged& e, const char* key) {
    const Orlo::Core::ParamValue* v = e.parameters.Find(key);
    return v != nullptr && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
}

}  // namespace

// The match reports its start with the round's numbers and the open screen after the count-down
// began; it counts the round in the profile.
TEST(MatchReports, RoundStartAndScreen) {
    // Subscribed before the match is built, so that events logged while the scene loads are caught
    // too.
    Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Add(&Record);
    // The count is read under a short-lived harness, which is gone again before Match creates its
    // own.
    const int rounds = [] {
        TestSupport::Harness probe;
        return HornRush::PlayerProfile::iTotalRounds();
    }();
    Match m(Mode::VsPlayer);
    EXPECT_EQ(HornRush::PlayerProfile::iTotalRounds(), rounds + 1);
    m.H().Frames(1);
    const Logged* start = Find("round_starting");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Param<std::string>(*start, "round_id"), std::to_string(HornRush::PlayerProfile::round_Id));
    EXPECT_GE(HornRush::PlayerProfile::round_Id, 1);
    EXPECT_LE(HornRush::PlayerProfile::round_Id, 9998);
    EXPECT_EQ(Param<std::string>(*start, "round_mode"), "vs_player");
    EXPECT_EQ(Param<std::int32_t>(*start, "round_adult_players"), 2);
    EXPECT_EQ(Param<std::int32_t>(*start, "round_bot_players"), 0);
    const Logged* screen = Find("ui_open");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Param<std::string>(*screen, "ui_name"), "qhr_action_phase");
    EXPECT_EQ(HornRush::PlayerProfile::ui_name, "qhr_action_phase");
    Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Remove(&Record);
}

// Pausing freezes the count-down; resuming goes on where it stopped.
TEST(MatchReports, PauseFreezesTheCountDown) {
    Match m(Mode::VsPlayer);
    auto& manager = m.Manager();
    ASSERT_TRUE(m.H().Until([&] { return manager.lbl_CountDown->Text() == "2"; }, 5.0));
    manager.PauseButtonOnTap(manager.m_PauseButton);
    EXPECT_TRUE(manager.m_PauseScreen->ActiveSelf());
    m.H().Seconds(5.0);
    EXPECT_EQ(manager.lbl_CountDown->Text(), "2");
    EXPECT_FALSE(m.Blue().isUpdateUI);
    manager.ResumeFromPause();
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.0f);
    // Slightly more than one second, to get past the change from 2 to 1 without reaching the next
    // one.
    m.H().Seconds(1.05);
    EXPECT_EQ(manager.lbl_CountDown->Text(), "1");
    EXPECT_TRUE(m.UntilPlaying());
}

// Against the computer the view zooms out to 1400 behind the versus screen; two players on one
// device start at 1400; both come back to 1280 in steps of 8 when the count-down says "GO!".
TEST(MatchReports, ZoomFollowsTheMode) {
    {
        Match m(Mode::VsBot);
        auto* root = m.Manager().m_UIRoot;
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1280.0f);
        m.H().Seconds(1.6);
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1400.0f);
        ASSERT_TRUE(m.UntilPlaying());
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1280.0f);
    }
    {
        Match m(Mode::VsPlayer);
        m.H().Frames(1);
        auto* root = m.Manager().m_UIRoot;
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1400.0f);
        ASSERT_TRUE(m.H().Until([&] { return m.Manager().lbl_CountDown->Text() == "GO!"; }, 5.0));
        m.H().Frames(1);
        // One step after "GO!": 1400 - 8 = 1392. The other 112 take 14 more steps, which must fit
        // into the half second below.
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1392.0f);
        m.H().Seconds(0.5);
        EXPECT_FLOAT_EQ(root->VirtualHeight(), 1280.0f);
    }
}

// A narrow screen (0.46) shrinks both halves to about 0.92; 9:16 is left alone.
TEST(MatchReports, SideSizeFollowsTheScreen) {
    struct Case {
        int width;
        int height;
        float scale;
    };
    // 460 by 1000 is 0.46 and shrinks, while 500 by 1000 is 0.5 and already keeps full size, so
    // the limit lies between the two.
    for (const Case c : {Case{460, 1000, 0.916f}, Case{720, 1280, 1.0f}, Case{500, 1000, 1.0f}}) {
        SCOPED_TRACE(c.width);
        // Set before the match is loaded, so that its layout starts from this size.
        Platform::Camera::Main().SetScreenSize(c.width, c.height);
        Match m(Mode::VsPlayer);
        EXPECT_NEAR(m.Manager().m_My_Container->LocalScale().x, c.scale, 1e-3f);
        EXPECT_NEAR(m.Manager().m_Opp_Container->LocalScale().y, c.scale, 1e-3f);
        // The main camera is shared beyond this match, so the usual size is put back for whatever
        // runs next.
        Platform::Camera::Main().SetScreenSize(720, 1280);
    }
}

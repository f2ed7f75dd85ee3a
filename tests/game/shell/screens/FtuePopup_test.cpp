/*
 * Opens the popup overlay in a scene made only of its own parts and closes it by screen taps,
 * button taps or passing time. Each popup is given callbacks from Note, which append their label
 * and the value they receive to one shared list. That list then tells which callback ran, how
 * often and with what value. The fixture loads the scene anew for each test, so nothing carries
 * over from one popup test to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/ShellTemplates.h"
#include "game/shell/screens/HR_FTUEPopupScript.h"
#include "game/shell/screens/MatchScreens.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/UIRoot.h"

namespace {

using HornRush::HR_FTUEPopupScript;
using ScreenTests::Shown;

// The match scene's overlays on their own, without a battle.
class FtuePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTests::StartFresh();
        // The scene has to be registered before Load, which asks for it by this name.
        Platform::SceneRegistry::Register("OverlaysOnly", [](Platform::World& world) {
            HornRush::ShellTemplates::AddInitializer(world);
            world.CreateNode("UIRoot")->AddComponent<Platform::UIRoot>();
            HornRush::MatchScreens::Attach(world, nullptr);
        });
        ASSERT_TRUE(h.Load("OverlaysOnly"));
        h.Frames(1);
        popup = h.Get<HR_FTUEPopupScript>("FTUEPopup");
        ASSERT_NE(popup, nullptr);
    }
    // Turns a callback's value into text: Note("positive") called with true appends "positive+",
    // with false "positive-". The label is captured by value because the string passed in is gone
    // by the time the popup closes.
    HR_FTUEPopupScript::Callback Note(const std::string& what) {
        return [this, what](bool value) { calls.push_back(what + (value ? "+" : "-")); };
    }

    TestSupport::Harness h;
    HR_FTUEPopupScript* popup = nullptr;
    std::vector<std::string> calls;
};

TEST_F(FtuePopupTest, WithoutButtonsATapAnywhereClosesAsPositive) {
    // In order: title, message, positive label, negative label, their two callbacks and the delay
    // of the timed close, which is 0 here and 1 second in the next test.
    popup->ShowPopup(std::nullopt, "Destroy Enemy Stables", std::nullopt, std::nullopt, Note("positive"),
                     Note("negative"), 0.0f, true);
    EXPECT_TRUE(Shown(h, "m_FTUEPopups"));
    EXPECT_FALSE(Shown(h, "lbl_Title"));
    EXPECT_EQ(ScreenTests::TextOf(h, "lbl_Message"), "Destroy Enemy Stables");
    EXPECT_FALSE(Shown(h, "btn_FTUEPositive"));
    EXPECT_FALSE(Shown(h, "btn_FTUENegative"));
    h.TapScreen({40.0f, 1200.0f});
    EXPECT_EQ(calls, std::vector<std::string>{"positive+"});
    EXPECT_FALSE(Shown(h, "m_FTUEPopups"));
    EXPECT_FALSE(Shown(h, "btn_FTUEOverlay"));
}

TEST_F(FtuePopupTest, ATimedCloseFiresOnceAndAButtonCancelsIt) {
    popup->ShowPopup("Title", "Hello", "OK", std::nullopt, Note("positive"), nullptr, 1.0f, false);
    EXPECT_FLOAT_EQ(h.Require("btn_FTUEPositive").LocalPosition().x, 0.0f);  // one button: centred
    // Three seconds pass for a delay of one, so a timer that fired again would leave a second
    // entry.
    h.Seconds(3.0);
    EXPECT_EQ(calls, std::vector<std::string>{"positive+"});

    calls.clear();
    popup->ShowPopup("Title", "Hello", "YES", "NO", Note("positive"), Note("negative"), 1.0f, false);
    EXPECT_GT(h.Require("btn_FTUEPositive").LocalPosition().x, 0.0f);
    EXPECT_LT(h.Require("btn_FTUENegative").LocalPosition().x, 0.0f);
    ASSERT_TRUE(h.Tap("btn_FTUENegative"));
    // The tap came before the delay ran out; a timer still armed would add "positive+" within
    // these two seconds.
    h.Seconds(2.0);
    // The negative callback also receives true, so the value does not tell which button was
    // pressed.
    EXPECT_EQ(calls, std::vector<std::string>{"negative+"});
}

TEST_F(FtuePopupTest, OpeningAnotherPopupDropsTheOldCallbacks) {
    popup->ShowPopup("First", std::nullopt, "OK", std::nullopt, Note("first"), nullptr, 0.0f, false);
    // The first popup is still open here. The second passes null callbacks, so an entry in the
    // list could only come from the first one's callback.
    popup->ShowPopup("Second", std::nullopt, "OK", "NO", nullptr, nullptr, 0.0f, false);
    ASSERT_TRUE(h.Tap("btn_FTUEPositive"));
    EXPECT_TRUE(calls.empty());
    // A negative close with only a positive callback calls nothing.
    popup->ShowPopup("Third", std::nullopt, "OK", "NO", Note("positive"), nullptr, 0.0f, false);
    ASSERT_TRUE(h.Tap("btn_FTUENegative"));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Shown(h, "m_FTUEPopups"));
}

TEST_F(FtuePopupTest, TheMoreInfoPanelClosesThroughItsOwnButton) {
    popup->ShowMoreInfoPopup(Note("more"), 0.0f, false);
    EXPECT_TRUE(Shown(h, "m_FTUEMoreInfoPopup"));
    EXPECT_FALSE(Shown(h, "btn_FTUEOverlay"));
    ASSERT_TRUE(h.Tap("btn_FTUEMoreInfoPositive"));
    EXPECT_EQ(calls, std::vector<std::string>{"more+"});
    EXPECT_FALSE(Shown(h, "m_FTUEMoreInfoPopup"));
    EXPECT_EQ(ScreenTests::Playing(&HornRush::MyGameManager::ButtonTapSound), 1);
}

}  // namespace

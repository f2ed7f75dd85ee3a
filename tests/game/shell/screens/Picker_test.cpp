/*
 * Tests the screen on which a player picks an avatar and a nickname, as it appears over the main
 * menu. The fixture loads the menu with a profile that has no accepted name, which brings the
 * picker up by itself, and keeps pointers to the picker and its text field. Tests then type
 * through injected keys, tap tiles or the confirm button, and compare what the screen shows with
 * what PlayerProfile has stored. Injected input needs a frame to take effect, so typing and frames
 * alternate.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/shell/AvatarManager.h"
#include "game/shell/screens/AvatarNickNameItemScript.h"
#include "game/shell/screens/AvatarNickNameScript.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"

namespace {

using HornRush::AvatarNickNameScript;
using HornRush::PlayerProfile;
using ScreenTests::Shown;
using ScreenTests::TextOf;

// The menu after the first tutorial match, before any name was accepted: the picker is up.
class PickerTest : public ::testing::Test {
protected:
    // The profile has to be in place before the menu loads, as the missing name is what opens the
    // picker. Both pointers belong to that loaded scene.
    void SetUp() override {
        ScreenTests::StartFresh();
        ScreenTests::SetProfile(ScreenTests::Progress::AfterFirstTutorial, false);
        ASSERT_TRUE(h.Load("HR_MainMenu"));
        h.Frames(2);
        picker = h.Get<AvatarNickNameScript>("AvatarNickNameScreen");
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(Shown(h, "AvatarNickNameScreen"));
        field = h.Get<Platform::TextInput>("input_PlayerName");
        ASSERT_NE(field, nullptr);
    }
    // Types into the field as a player does: tap it, clear it, type.
    void Type(const std::string& text) {
        ASSERT_TRUE(h.Tap("input_PlayerName"));
        // Forty backspaces are more than the sixteen characters the field can hold, so it ends up
        // empty whatever it held; the surplus ones find nothing to delete.
        for (int i = 0; i < 40; ++i) {
            Platform::Input::Instance().InjectKey(Platform::Input::Backspace);
        }
        // The deletions get a frame of their own, so that they cannot mix with the new text.
        h.Frames(1);
        Platform::Input::Instance().InjectText(text);
        h.Frames(1);
    }

    TestSupport::Harness h;
    AvatarNickNameScript* picker = nullptr;
    Platform::TextInput* field = nullptr;
    ScreenTests::Reports reports;
};

TEST_F(PickerTest, OpensWithASuggestedNameAndOnlyThePlayersAvatars) {
    const std::string suggestion = field->Value();
    EXPECT_EQ(suggestion, picker->strRandomNickname);
    ASSERT_FALSE(suggestion.empty());
    // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte can be.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(suggestion.back())));
    EXPECT_EQ(ScreenTests::Reports::Named("profile").size(), 1u);

    // Compared as sets because the grid is shuffled.
    std::set<std::string> offered;
    for (auto* tile : picker->listAvatars) {
        offered.insert(tile->imageName);
    }
    std::set<std::string> expected;
    for (const auto& avatar : HornRush::AvatarManager::AllVisiblePlayerAvatars()) {
        expected.insert(avatar->Image().value_or(""));
    }
    EXPECT_EQ(offered, expected);
    // The first tile of the shuffled grid is the stored avatar, and it is the one marked.
    h.Frames(2);
    ASSERT_NE(picker->selectedObjectc, nullptr);
    EXPECT_EQ(PlayerProfile::AvatarImageName(), picker->selectedObjectc->imageName);
    EXPECT_TRUE(HornRush::ScreenKit::Shown(picker->selectedObjectc->SelecteBg));
}

TEST_F(PickerTest, TappingATileChoosesItsAvatar) {
    h.Frames(2);
    // The stored avatar is on the first tile, so the last one is a different choice; the assertion
    // below confirms it before the tap.
    auto* other = picker->listAvatars.back();
    ASSERT_NE(other, picker->selectedObjectc);
    h.TapScreen(h.ScreenPointOf(*other->m_Bg->GetNode()));
    EXPECT_EQ(PlayerProfile::AvatarImageName(), other->imageName);
    EXPECT_EQ(h.Get<Platform::Sprite>("spr_Player_iCon")->SpriteName(), other->imageName);
    // Counting the marks over the whole grid shows that the previous tile lost its mark, not just
    // that the new one gained it.
    int marked = 0;
    for (auto* tile : picker->listAvatars) {
        marked += HornRush::ScreenKit::Shown(tile->SelecteBg) ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(HornRush::ScreenKit::Shown(other->SelecteBg));
}

TEST_F(PickerTest, NameRules) {
    struct Case {
        std::string typed;
        bool accepted;
        std::string error;
    };
    // Length is counted in characters, not bytes, with a minimum of three: two emoji take eight
    // bytes and are still too short. The literal before "abc" is split because a hex escape
    // swallows every hex digit that follows, and a, b and c are hex digits.
    const std::vector<Case> cases = {
        {"", false, AvatarNickNameScript::kEmptyName},
        {"ab", false, AvatarNickNameScript::kShortName},
        {"\xF0\x9F\x90\x82\xF0\x9F\x90\x82", false, AvatarNickNameScript::kShortName},  // two bull emoji
        {"abc", true, ""},
        {"   ", true, ""},  // spaces count; nothing is trimmed
        {"\xF0\x9F\x90\x82\xF0\x9F\x90\x82\xF0\x9F\x90\x82", true, ""},
        // Other scripts come from the fallback fonts: Chinese, Devanagari, Arabic.
        {"\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA", true, ""},
        {"\xE0\xA4\x85\xE0\xA4\x9C\xE0\xA4\xAF", true, ""},
        {"\xD8\xB3\xD9\x85\xD9\x8A\xD8\xB1", true, ""},
        // No installed font has a private-use character: it would be a box wherever the name shows.
        {"Ana\xEE\x80\x80", false, AvatarNickNameScript::kUndrawableName},
        {"\xF4\x8F\xBF\xBD"
         "abc",
         false, AvatarNickNameScript::kUndrawableName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from an unnamed profile, so a rejected name must leave "null" in place
        // and cannot pass on the strength of an earlier accepted one.
        PlayerProfile::SetisProfileInit(false);
        PlayerProfile::SetPlayerName("null");
        // An accepted name closes the picker, so it is opened again for the next case.
        h.Require("AvatarNickNameScreen").SetActive(true);
        Type(c.typed);
        // The field takes the text unchanged, even a name that will be refused; the rules apply
        // only on confirming.
        EXPECT_EQ(field->Value(), c.typed);
        ASSERT_TRUE(h.Tap("btn_PickerConfirm"));
        EXPECT_EQ(PlayerProfile::isProfileInit(), c.accepted);
        EXPECT_EQ(PlayerProfile::PlayerName(), c.accepted ? c.typed : "null");
        EXPECT_EQ(Shown(h, "AvatarNickNameScreen"), !c.accepted);
        EXPECT_EQ(Shown(h, "lbl_Error"), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(TextOf(h, "lbl_Error"), c.error);
            // The error hides itself after about two seconds, which also clears it for the next
            // case.
            h.Seconds(2.1);
            EXPECT_FALSE(Shown(h, "lbl_Error"));
        }
    }
}

TEST_F(PickerTest, TheFieldTakesAtMostSixteenCharacters) {
    Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Of the 26 letters the first sixteen stay, A to P; the rest are dropped, not rolled over the
    // earlier ones.
    EXPECT_EQ(field->Value(), "ABCDEFGHIJKLMNOP");
    Type(
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // These characters take two bytes each, so a limit counted in bytes would have left only eight
    // of them.
    EXPECT_EQ(Platform::TextInput::CountCharacters(field->Value()), 16);
}

TEST_F(PickerTest, ConfirmingInTheMenuShowsThePlayerPanelAndStays) {
    Type("Hornet");
    ASSERT_TRUE(h.Tap("btn_PickerConfirm"));
    h.Frames(2);
    // Confirming here keeps the menu; after the first tutorial match the same button starts a new
    // match instead.
    EXPECT_EQ(h.World().SceneName(), "HR_MainMenu");
    EXPECT_TRUE(Shown(h, "PlayerInfo"));
    EXPECT_EQ(TextOf(h, "lbl_PayerName"), "Hornet");
    // The confirm button is silent.
    EXPECT_EQ(ScreenTests::Playing(&HornRush::MyGameManager::ButtonTapSound), 0);
}

TEST_F(PickerTest, AnAvatarImageWithoutANumberIsLeftAlone) {
    // The number must follow the underscore and run to the end of the name: nothing after it, no
    // underscore at all or a trailing letter gives no index.
    EXPECT_EQ(HornRush::AvatarNickNameItemScript::IndexOf("UserIcon_7"), 7);
    EXPECT_EQ(HornRush::AvatarNickNameItemScript::IndexOf("UserIcon_"), std::nullopt);
    EXPECT_EQ(HornRush::AvatarNickNameItemScript::IndexOf("UserIcon"), std::nullopt);
    EXPECT_EQ(HornRush::AvatarNickNameItemScript::IndexOf("UserIcon_7b"), std::nullopt);
    auto* tile = picker->listAvatars.front();
    // A known index beforehand shows that tapping the broken tile neither changes nor resets it.
    PlayerProfile::SetAvatarIndex(3);
    tile->imageName = "Broken";
    tile->ItemOnTap();
    EXPECT_EQ(PlayerProfile::AvatarIndex(), 3);
}

}  // namespace

namespace {

TEST_F(PickerTest, AnEmptyFieldShowsItsHintDimmedNotAsAName) {
    auto* label = h.Get<Platform::Label>("input_PlayerName");
    ASSERT_NE(label, nullptr);
    // Taken while the suggested name is showing, so it is the colour of real text and the
    // reference for both checks below.
    const Platform::Color typed = label->GetColor();
    Type("");
    Platform::Input::Instance().InjectKey(Platform::Input::Return);  // the field lets go
    h.Frames(2);
    // The hint is judged only once the field has lost focus, so this has to hold before the label
    // is read.
    ASSERT_FALSE(field->Focused());
    EXPECT_EQ(label->Text(), field->Placeholder());
    EXPECT_NE(label->GetColor().r, typed.r);

    // Typing again must bring back the full colour along with the text, otherwise a real name
    // would keep looking like the hint.
    Type("Dusty");
    h.Frames(1);
    EXPECT_EQ(label->Text(), "Dusty");
    EXPECT_FLOAT_EQ(label->GetColor().r, typed.r);
    EXPECT_FLOAT_EQ(label->GetColor().b, typed.b);
}

}  // namespace

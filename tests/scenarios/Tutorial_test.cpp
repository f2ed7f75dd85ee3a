// The two tutorial matches a fresh install plays, driven on the real match scene through the
// player's fingers: the first lesson's steps and hand hint, the second lesson's wait for the power
// card, and the tutorial steps reported on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/core/GameAnalyticEvents.h"
#include "app/GameScenes.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_DragDropHandScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_InGameTutorial.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_PlayerTutorialScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "support/Harness.h"

namespace {

using HornRush::FTUE;
using HornRush::HR_PlayerScript;
using HornRush::HR_SlotScript;
using HornRush::PlayerProfile;
using Lesson = HornRush::HR_PlayerTutorialScript::PowerLesson;

// The tutorial steps reported while a test runs, in order.
std::vector<int>& ReportedSteps() {
    static std::vector<int> steps;
    return steps;
}

void RecordStep(bool /*isGame*/, const std::string& eventName, Orlo::Core::ParamDict* parameters) {
    if (eventName != "ftue" || parameters == nullptr) {
        return;
    }
    if (const auto* step = parameters->Find("ftue_step_no")) {
        if (const auto* k = std::get_if<std::int32_t>(step)) {
            ReportedSteps().push_back(*k);
        }
    }
}

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() : h(7) {}

    void SetUp() override {
        HornRush::App::GameScenes::RegisterAll();
        ReportedSteps().clear();
        Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Add(&RecordStep);
    }
    void TearDown() override { Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Remove(&RecordStep); }

    // The match scene of lesson 0 (a fresh install) or lesson 1 (after the first result screen).
    void LoadLesson(int index) {
        PlayerProfile::SetisTutorailMode(true);
        PlayerProfile::SetiTutorailIndex(index);
        if (index == 1) {
            PlayerProfile::SetPlayerName("Tester");
            PlayerProfile::SetisProfileInit(true);
        }
        ASSERT_TRUE(h.Load(HornRush::App::GameScenes::kInGame));
        manager = HornRush::HR_InGameManager::Instance();
        ASSERT_NE(manager, nullptr);
        blue = manager->PlayerScript;
        red = manager->OpponentScript;
        tutorial = HornRush::HR_InGameTutorial::Instance();
        ASSERT_NE(tutorial, nullptr);
        hand = tutorial->dragDropHandScript;
        ASSERT_NE(hand, nullptr);
        lesson = HornRush::HR_PlayerTutorialScript::Of(*blue);
        ASSERT_NE(lesson, nullptr);
    }
    // Lesson 0 up to the moment the player may play (the hand has started).
    void UntilFirstLessonOpen() {
        ASSERT_TRUE(h.Until([&] { return manager->eFTUEStep == FTUE::FINISHED; }, 15.0));
    }
    // Lesson 1 up to the end of its count-down.
    void UntilPlaying() {
        ASSERT_TRUE(h.Until([&] { return blue->isUpdateUI; }, 15.0));
    }

    // Up to just under a full bar: a full account no longer refreshes the mana the hand shows.
    void GiveMana(HR_PlayerScript& side, float mana) {
        side.fCurrentFillMana = std::min(mana, 9.9f) * side.fOneManaFullTime;
        side.UpdateManaBar();
    }
    HR_SlotScript* Slot(int index) { return blue->listSlots.at(static_cast<std::size_t>(index)); }
    HR_SlotScript* BullSlot() {
        for (HR_SlotScript* slot : blue->listSlots) {
            if (slot->card && !slot->card->IsPowerCard() && slot->m_Card->ActiveSelf()) {
                return slot;
            }
        }
        return nullptr;
    }
    HR_SlotScript* PowerSlot() {
        for (HR_SlotScript* slot : blue->listSlots) {
            if (slot->card && slot->card->IsPowerCard() && slot->m_Card->ActiveSelf()) {
                return slot;
            }
        }
        return nullptr;
    }
    // A card played as a player does: a tap on it, then a tap on the lane's target.
    void Play(HR_SlotScript* slot, int laneId = 3) {
        ASSERT_NE(slot, nullptr);
        h.TapScreen(h.ScreenPointOf(*slot->GetNode()));
        h.TapScreen(h.ScreenPointOf(h.Require("MyCollider-" + std::to_string(laneId))));
    }
    int Bulls(bool isBlue) {
        int n = 0;
        for (Platform::Node* target : blue->listLanes) {
            for (const auto& bull : HR_PlayerScript::LaneOf(target)->listOfBullInLane) {
                n += bull.Get() != nullptr && bull->isBlueTeam == isBlue ? 1 : 0;
            }
        }
        return n;
    }
    bool HandShown() const { return hand->IsPlaying() && hand->GetNode()->ActiveInHierarchy(); }
    bool Shown(const Platform::Node* node) const { return node != nullptr && node->ActiveInHierarchy(); }

    TestSupport::Harness h;
    HornRush::HR_InGameManager* manager = nullptr;
    HR_PlayerScript* blue = nullptr;
    HR_PlayerScript* red = nullptr;
    HornRush::HR_InGameTutorial* tutorial = nullptr;
    HornRush::HR_DragDropHandScript* hand = nullptr;
    HornRush::HR_PlayerTutorialScript* lesson = nullptr;
};

// ---- the first lesson ----------------------------------------------------------------------------

TEST_F(TutorialTest, FirstLessonStepsRunInOrderAndReportThemselves) {
    LoadLesson(0);
    EXPECT_EQ(manager->eFTUEStep, FTUE::ONE);
    EXPECT_TRUE(Shown(manager->m_TutorialHeaderBg));
    EXPECT_FALSE(Shown(manager->m_My_Container));
    EXPECT_FALSE(Shown(manager->m_Opp_Container));
    EXPECT_FALSE(Shown(manager->m_GameTimerBg));
    EXPECT_TRUE(manager->isLockLane);
    EXPECT_EQ(ReportedSteps(), std::vector<int>({1}));

    // Step ONE brings the blue side in and starts the count-down, which says "Battle!".
    ASSERT_TRUE(h.Until([&] { return Shown(manager->m_My_Container); }, 2.0));
    EXPECT_EQ(ReportedSteps(), std::vector<int>({1, 1}));
    ASSERT_TRUE(h.Until([&] { return Shown(manager->lbl_CountDown->GetNode()); }, 2.0));
    EXPECT_EQ(manager->lbl_CountDown->Text(), "Battle!");

    // The end of the count-down shows the red side and its health; a second later the hand starts.
    ASSERT_TRUE(h.Until([&] { return manager->eFTUEStep == FTUE::THIRD; }, 5.0));
    EXPECT_TRUE(Shown(manager->m_Opp_Container));
    EXPECT_EQ(red->lbl_HealthCount->Text(), "100%");
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(h.Until([&] { return manager->eFTUEStep == FTUE::FINISHED; }, 1.5));
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(Shown(red->m_HealthOuterBg));
    EXPECT_EQ(ReportedSteps(), std::vector<int>({1, 1, 4}));
    EXPECT_EQ(PlayerProfile::ftue_step_no, 4);
    EXPECT_EQ(PlayerProfile::ftue_step_name, "qhr_04_prompt_how_to_send_bulls");

    // The hand picks up the first card and carries it to the middle lane.
    ASSERT_TRUE(h.Until([&] { return hand->State() == 4; }, 1.0));
    EXPECT_EQ(hand->GetNode()->Parent(), Slot(0)->GetNode());
    ASSERT_TRUE(h.Until([&] { return hand->State() == 6; }, 2.0));
    EXPECT_EQ(hand->m_FingerTap->Parent(), hand->DropTarget());
    EXPECT_EQ(hand->DropTarget(), &h.Require("MyCollider-3"));
}

TEST_F(TutorialTest, FirstLessonIgnoresCardsUntilTheHandIsShown) {
    LoadLesson(0);
    struct Moment {
        const char* name;
        FTUE step;
    };
    // Before the count-down ends (ONE) and while the red side comes in (THIRD).
    for (const Moment& moment : {Moment{"intro", FTUE::ONE}, Moment{"red side", FTUE::THIRD}}) {
        ASSERT_TRUE(h.Until(
            [&] {
                return manager->eFTUEStep == moment.step && Shown(manager->m_My_Container) &&
                       Slot(0)->card != nullptr;
            },
            10.0))
            << moment.name;
        GiveMana(*blue, 10.0f);
        Play(Slot(0));
        EXPECT_EQ(blue->selectedCrad, nullptr) << moment.name;
        EXPECT_EQ(Bulls(true), 0) << moment.name;
        h.DragScreen(h.ScreenPointOf(*Slot(1)->GetNode()), h.ScreenPointOf(h.Require("MyCollider-3")), 10);
        h.FinishGestures();
        EXPECT_EQ(Bulls(true), 0) << moment.name;
    }
    UntilFirstLessonOpen();
    GiveMana(*blue, 10.0f);
    Play(Slot(0));
    EXPECT_EQ(Bulls(true), 1);
}

TEST_F(TutorialTest, FirstLessonRedNeverPlaysAndOneBullWins) {
    LoadLesson(0);
    UntilFirstLessonOpen();
    EXPECT_FALSE(red->isDeplayCard);
    EXPECT_FLOAT_EQ(red->fMaxHeath, 5.0f);
    // Red fills mana like any side, yet never plays a card.
    h.Seconds(20.0);
    EXPECT_EQ(Bulls(false), 0);
    EXPECT_GE(red->fCurrentFillMana, 9.0f);

    // The dearest bull the hand holds does 5 or more: one bull ends the match.
    HR_SlotScript* strongest = nullptr;
    for (HR_SlotScript* slot : blue->listSlots) {
        if (strongest == nullptr || slot->card->Damage() > strongest->card->Damage()) {
            strongest = slot;
        }
    }
    ASSERT_GE(strongest->card->Damage(), 5);
    GiveMana(*blue, 10.0f);
    Play(strongest);
    ASSERT_TRUE(h.Until([&] { return manager->hasResult; }, 40.0));
    EXPECT_FALSE(manager->resultBlueLose);
    EXPECT_EQ(Bulls(false), 0);
    EXPECT_EQ(manager->lbl_YourGameStatusText->Text(), "YOU WIN");
    EXPECT_FALSE(Shown(manager->lbl_OppGameStatusText->GetNode()));
    EXPECT_FALSE(HandShown());
}

TEST_F(TutorialTest, FirstLessonHandReturnsAfterSevenSecondsWithoutACard) {
    LoadLesson(0);
    UntilFirstLessonOpen();
    ASSERT_TRUE(HandShown());
    // Red's health must outlast the test: these bulls never reach it.
    red->fMaxHeath = red->fCurrentHeath = 1000.0f;

    GiveMana(*blue, 10.0f);
    Play(BullSlot());
    EXPECT_FALSE(HandShown()) << "the hand makes way for the card";
    EXPECT_FALSE(Shown(red->m_HealthOuterBg));
    // A card 6 s after the last keeps the hand away, again and again.
    for (int i = 0; i < 2; ++i) {
        h.Seconds(6.0);
        EXPECT_FALSE(HandShown()) << "after card " << i + 1;
        GiveMana(*blue, 10.0f);
        Play(BullSlot(), 1 + 2 * i);
    }
    h.Seconds(6.9);
    EXPECT_FALSE(HandShown());
    h.Seconds(0.2);
    EXPECT_TRUE(HandShown()) << "7 s without a card bring the looping hint back";
    EXPECT_EQ(blue->iFingerAnimIndex, 1);
    // It loops: back on the first card after each drop.
    ASSERT_TRUE(h.Until([&] { return hand->State() == 7; }, 5.0));
    ASSERT_TRUE(h.Until([&] { return hand->State() == 4; }, 2.0));
    EXPECT_EQ(hand->GetNode()->Parent(), Slot(0)->GetNode());
}

// ---- the second lesson ---------------------------------------------------------------------------

TEST_F(TutorialTest, SecondLessonWaitsForThePowerCardAndSearchesEverySixSeconds) {
    LoadLesson(1);
    EXPECT_EQ(manager->iTutorialStapes, 4);
    UntilPlaying();
    ASSERT_TRUE(h.Until([&] { return HandShown(); }, 3.0)) << "the first drag hint";
    EXPECT_EQ(hand->SlotIndex(), 0);

    GiveMana(*blue, 2.0f);
    Play(Slot(0));
    EXPECT_EQ(manager->iTutorialStapes, 5);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(lesson->Lesson(), Lesson::Pending);
    // No mana: the power card that comes into the hand is not paid for.
    blue->isUpdateUI = false;
    GiveMana(*blue, 0.0f);

    h.Seconds(2.05);
    EXPECT_TRUE(manager->isWaitingForTap);
    EXPECT_TRUE(Shown(manager->m_PowerCard));
    EXPECT_EQ(lesson->PowerCardSearches(), 1);
    EXPECT_FALSE(HandShown()) << "nothing to point at yet";
    ASSERT_NE(PowerSlot(), nullptr);

    // The battle is held: bulls stand, red taps nothing, blue may only pick the power card.
    const Platform::Vec3 before =
        HR_PlayerScript::LaneOf(blue->listLanes[2])->listOfBullInLane.front()->GetNode()->LocalPosition();
    GiveMana(*blue, 10.0f);
    Play(BullSlot(), 2);
    EXPECT_EQ(Bulls(true), 1);
    GiveMana(*blue, 2.9f);
    h.Seconds(5.7);
    EXPECT_EQ(lesson->PowerCardSearches(), 1);
    h.Seconds(0.4);
    EXPECT_EQ(lesson->PowerCardSearches(), 2);
    EXPECT_FALSE(HandShown()) << "2.9 mana does not pay for the power card";
    const Platform::Vec3 after =
        HR_PlayerScript::LaneOf(blue->listLanes[2])->listOfBullInLane.front()->GetNode()->LocalPosition();
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_EQ(Bulls(false), 0);

    // Paid for at last: the next search points the hand at the slot that holds it.
    GiveMana(*blue, 10.0f);
    h.Seconds(6.0);
    EXPECT_EQ(lesson->PowerCardSearches(), 3);
    ASSERT_TRUE(HandShown());
    ASSERT_TRUE(h.Until([&] { return hand->State() == 4; }, 1.0));
    EXPECT_EQ(hand->GetNode()->Parent(), PowerSlot()->GetNode());
}

TEST_F(TutorialTest, SecondLessonHandFollowsTheSlotHoldingThePowerCard) {
    LoadLesson(1);
    UntilPlaying();
    GiveMana(*blue, 2.0f);
    Play(Slot(0));
    ASSERT_TRUE(h.Until([&] { return PowerSlot() != nullptr; }, 2.0));
    // Wherever the power card stands, the hand goes there.
    const auto power = HornRush::CardManager::GetCardById("CDID_6");
    for (int index : {3, 1}) {
        for (int i = 0; i < 4; ++i) {
            Slot(i)->SetSlot(i == index ? power : HornRush::CardManager::GetCardById("CDID_2"));
        }
        GiveMana(*blue, 10.0f);
        const int searches = lesson->PowerCardSearches();
        ASSERT_TRUE(h.Until([&] { return lesson->PowerCardSearches() > searches; }, 6.5));
        EXPECT_EQ(hand->SlotIndex(), index);
        ASSERT_TRUE(h.Until([&] { return hand->State() == 4; }, 1.0));
        EXPECT_EQ(hand->GetNode()->Parent(), Slot(index)->GetNode()) << "slot " << index;

        // The bubble points at that slot too, kept on the screen, and leaves the player's name and
        // health bar uncovered (its lower edge, 60 below its middle, stays above them).
        const Platform::Node* bubble = manager->m_PowerCard;
        const Platform::Node* space = bubble->Parent();
        const float slotX = space->InverseTransformPoint(Slot(index)->GetNode()->WorldPosition()).x;
        EXPECT_NEAR(bubble->LocalPosition().x, std::clamp(slotX, -150.0f, 150.0f), 0.5f) << "slot " << index;
        for (const Platform::Node* kept : {blue->lbl_PlayerName->GetNode(), blue->healthBar->GetNode()}) {
            EXPECT_GT(bubble->LocalPosition().y - 60.0f,
                      space->InverseTransformPoint(kept->WorldPosition()).y + 20.0f)
                << kept->Name();
        }
    }
}

TEST_F(TutorialTest, SecondLessonPowerCardUnlocksTheLanesAndLetsRedPlay) {
    LoadLesson(1);
    UntilPlaying();
    // The shades came with "GO!" and stand over the locked lanes.
    EXPECT_TRUE(Shown(manager->m_LaneLock_OverLay_Left));
    h.Seconds(1.0);
    EXPECT_NEAR(manager->m_LaneLock_OverLay_Right->Opacity(), HornRush::HR_InGameTutorial::kShadeOpacity,
                0.01f);

    GiveMana(*blue, 2.0f);
    Play(Slot(0));
    ASSERT_TRUE(h.Until([&] { return manager->isWaitingForTap && PowerSlot() != nullptr; }, 3.0));
    h.Seconds(10.0);
    EXPECT_EQ(Bulls(false), 0);
    EXPECT_TRUE(manager->isLockLane);

    GiveMana(*blue, 10.0f);
    Play(PowerSlot());
    EXPECT_FALSE(manager->isWaitingForTap);
    EXPECT_FALSE(Shown(manager->m_PowerCard));
    EXPECT_TRUE(red->isDeplayCard);
    EXPECT_EQ(lesson->Lesson(), Lesson::Done);
    EXPECT_EQ(manager->iTutorialStapes, 6);
    h.Seconds(2.4);
    EXPECT_TRUE(manager->isLockLane) << "the shades fade for 2.5 s";
    h.Seconds(0.2);
    EXPECT_FALSE(manager->isLockLane);
    EXPECT_FALSE(Shown(manager->m_LaneLock_OverLay_Left));
    EXPECT_FALSE(Shown(manager->m_LaneLock_OverLay_Right));
    // Red's turns start 2.5 s after the power card; with mana to spare it plays within a turn or two.
    GiveMana(*red, 10.0f);
    EXPECT_TRUE(h.Until([&] { return Bulls(false) > 0; }, 15.0));
    const int searches = lesson->PowerCardSearches();
    h.Seconds(13.0);
    EXPECT_EQ(lesson->PowerCardSearches(), searches) << "the search stopped";
    EXPECT_TRUE(ReportedSteps().empty()) << "the second lesson reports its steps on the result screen";
}

TEST_F(TutorialTest, SecondLessonGoesOnWhenASecondCardFollowsTheFirstAtOnce) {
    struct Case {
        const char* what;
        bool powerCard;  // the quick second card
    };
    for (const Case& c : {Case{"a bull", false}, Case{"the power card", true}}) {
        LoadLesson(1);
        UntilPlaying();
        GiveMana(*blue, 10.0f);
        Play(Slot(0));
        // The power card comes into the emptied slot a second after the first card.
        h.Seconds(1.1);
        ASSERT_NE(PowerSlot(), nullptr) << c.what;
        Play(c.powerCard ? PowerSlot() : BullSlot(), 1);
        EXPECT_EQ(manager->iTutorialStapes, 6)
            << c.what << ": past the lesson's count before its first search";
        h.Seconds(1.0);
        if (c.powerCard) {
            // The lesson's card is down already: nothing to wait for.
            EXPECT_FALSE(manager->isWaitingForTap) << c.what;
            EXPECT_FALSE(Shown(manager->m_PowerCard)) << c.what;
        } else {
            EXPECT_TRUE(manager->isWaitingForTap) << c.what << ": the lesson still starts";
            ASSERT_TRUE(h.Until([&] { return HandShown(); }, 13.0)) << c.what;
            GiveMana(*blue, 10.0f);
            Play(PowerSlot());
            EXPECT_FALSE(manager->isWaitingForTap) << c.what;
        }
        EXPECT_TRUE(red->isDeplayCard) << c.what;
        EXPECT_TRUE(h.Until([&] { return !manager->isLockLane; }, 3.0)) << c.what << ": the lanes are freed";
        EXPECT_EQ(lesson->Lesson(), Lesson::Done) << c.what;
    }
}

}  // namespace

// The tutorial's red side is the computer: blue's hit numbers on its end read from below.
TEST_F(TutorialTest, HitNumbersOnRedsEndReadUpright) {
    LoadLesson(1);
    UntilPlaying();
    auto* lane = h.Get<HornRush::HR_LaneScript>("Lane_1");
    ASSERT_NE(lane, nullptr);
    lane->PlayDamageTextAnim(true, 5);
    h.Seconds(0.1);
    const Platform::Label* hit = nullptr;
    for (const Platform::Label* label : lane->GetNode()->GetComponentsInChildren<Platform::Label>()) {
        hit = label->Text() == "- 5" ? label : hit;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_GT(hit->GetNode()->WorldScale().y, 0.0f);
}

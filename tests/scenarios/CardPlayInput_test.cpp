// Playing cards by touch on the real match scene: tap a card then a lane, or drag it onto a lane.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleScenario.h"
#include "game/battle/CardManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

using HornRush::HR_SlotScript;
using Scenario::BattleScenario;

// The fixture for one player against the computer. Red has stopped playing cards by the time a
// test body starts, so a change in the bull counts comes from the touches the test makes.
class CardPlayInputTest : public BattleScenario {
protected:
    // The base set-up must run first because it finds the red side that QuietComputer switches
    // off. Mana goes on filling during the seconds that pass there, so the tests set their own
    // amount before they play.
    void SetUp() override {
        BattleScenario::SetUp();
        QuietComputer();
    }
};

TEST_F(CardPlayInputTest, TapACardThenALanePlacesTheBullSpendsTheManaAndRefillsTheSlot) {
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    // Counted beforehand so that the check is on the change, not on the lane being empty.
    const int before = BullsOf(*Lane(2), true);

    h.TapScreen(PointOf(slot));
    EXPECT_EQ(blue->selectedCrad, slot);
    EXPECT_TRUE(slot->isSelected);

    h.TapScreen(PointOf("MyCollider-2"));
    EXPECT_EQ(BullsOf(*Lane(2), true), before + 1);
    EXPECT_EQ(blue->selectedCrad, nullptr);
    // The account is compared with plain mana, which relies on fOneManaFullTime being about 1. The
    // tolerance covers what fills during the taps. Read the cost before the wait for the refill,
    // as the slot may then hold a card with another cost.
    EXPECT_NEAR(blue->fCurrentFillMana, 10.0f - slot->fRequredMana, 0.05f);
    EXPECT_FALSE(FaceShown(slot));
    EXPECT_TRUE(h.Until([&] { return FaceShown(slot); }, 3.0)) << "the slot was never refilled";
}

TEST_F(CardPlayInputTest, TappingCardsMovesOrClearsTheSelection) {
    // Sorting a copy leaves the order of the hand alone. Unlike BullSlot, this takes in power
    // cards too, since selecting works the same for both.
    std::vector<HR_SlotScript*> byCost(blue->listSlots.begin(), blue->listSlots.end());
    std::sort(byCost.begin(), byCost.end(),
              [](auto* a, auto* b) { return a->fRequredMana < b->fRequredMana; });
    HR_SlotScript* cheap = byCost[0];
    HR_SlotScript* next = byCost[1];
    HR_SlotScript* dear = byCost.back();
    // If the two costs were equal, no amount of mana could pay for one card and not the other.
    // With costs 3 and 5 the account gets 4.3, so the 5 stays out of reach until another 0.7 has
    // filled.
    ASSERT_LT(next->fRequredMana, dear->fRequredMana);
    // Enough for all but the dearest card, with room for the mana that fills during the taps.
    GiveMana(*blue, dear->fRequredMana - 0.7f);

    struct Step {
        HR_SlotScript* tapped;
        HR_SlotScript* selected;  // expected afterwards
    };
    // The steps share one match and nothing is reset between them, so each starts from the
    // selection the one before left. The third tap lifts the cheap card again so that the fourth
    // has a selection to take over.
    const std::vector<Step> steps = {
        {cheap, cheap},                  // an affordable card lifts
        {cheap, nullptr},                // tapping it again puts it back
        {cheap, cheap},   {next, next},  // another affordable card takes the selection
        {dear, nullptr},                 // one that is too dear clears it
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        h.TapScreen(PointOf(steps[i].tapped));
        EXPECT_EQ(blue->selectedCrad, steps[i].selected) << "after tap " << i;
        // The side's pointer and the flags on the slots must agree. When nothing is expected to be
        // selected, no slot equals nullptr, so every flag has to be false.
        for (auto* slot : blue->listSlots) {
            EXPECT_EQ(slot->isSelected, slot == steps[i].selected) << "after tap " << i;
        }
    }
}

TEST_F(CardPlayInputTest, DragAndDropPlacesOnlyOnTheSidesOwnLanes) {
    struct Drop {
        const char* what;
        int lane;  // lane expected to get the bull, 0 for none
        Platform::Vec2 to;
    };
    const Platform::Vec2 offField{-60.0f, 640.0f};  // the finger leaves the window
    // The drops run one after another in the same match. The two that succeed use different lanes,
    // so neither can be refused because an earlier bull still stands on the start place.
    const std::vector<Drop> drops = {
        {"own lane 3", 3, PointOf("MyCollider-3")},
        {"outside the window", 0, offField},
        {"the field's edge, on no lane", 0, {12.0f, 640.0f}},
        {"own lane 5", 5, PointOf("MyCollider-5")},
    };
    for (const Drop& drop : drops) {
        // Picked anew on each pass, because a slot that was played comes back with a newly dealt
        // card.
        HR_SlotScript* slot = BullSlot(*blue, true);
        ASSERT_NE(slot, nullptr);
        GiveMana(*blue, 10.0f);
        const int bulls = AllBulls(true);
        // Lane 0 means no lane and must not reach Lane(), which would turn it into index -1 and
        // fail the bounds check.
        const int inLane = drop.lane > 0 ? BullsOf(*Lane(drop.lane), true) : 0;

        h.DragScreen(PointOf(slot), drop.to, 12);

        EXPECT_EQ(blue->selectedCrad, nullptr) << drop.what;
        if (drop.lane > 0) {
            EXPECT_EQ(BullsOf(*Lane(drop.lane), true), inLane + 1) << drop.what;
            EXPECT_FALSE(FaceShown(slot)) << drop.what;
        } else {
            // All five lanes are counted, so a bull that landed on an unexpected lane would show
            // up as well.
            EXPECT_EQ(AllBulls(true), bulls) << drop.what;
            // A lower bound is enough here: mana only fills while nothing is played, and paying
            // for a card would take the account well below 9.9.
            EXPECT_GT(blue->fCurrentFillMana, 9.9f) << drop.what << ": mana was spent";
            EXPECT_TRUE(FaceShown(slot)) << drop.what;
            EXPECT_EQ(slot->m_Card->LocalPosition().y, 0.0f) << drop.what << ": the card did not return";
        }
        h.Seconds(1.5);  // let the played slot refill
    }
}

TEST_F(CardPlayInputTest, DraggingLiftsTheCardOverTheFingerAndLightsTheLaneBelowIt) {
    auto& input = Platform::Input::Instance();
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    const Platform::Vec2 from = PointOf(slot);
    const Platform::Vec2 lane4 = PointOf("MyCollider-4");

    // The finger is driven by hand instead of through DragScreen, because the checks have to look
    // at the card while it is still held.
    input.InjectDown(0, from);
    h.Frames(1);
    // Ten even moves, t from 0.1 to 1.0, with a frame after each so that the game sees every
    // position. The last one lands exactly on the lane 4 point.
    for (int i = 1; i <= 10; ++i) {
        const float t = i / 10.0f;
        input.InjectMove(0, {from.x + (lane4.x - from.x) * t, from.y + (lane4.y - from.y) * t});
        h.Frames(1);
    }
    ASSERT_EQ(blue->selectedCrad, slot);
    // The card's position is in world units, so the finger's screen point is converted before the
    // two are compared.
    const Platform::Vec2 finger = Platform::Camera::Main().ScreenToWorld(lane4);
    const Platform::Vec3 face = slot->m_Card->WorldPosition();
    EXPECT_NEAR(face.x, finger.x, 1.0f);
    EXPECT_GT(face.y, finger.y) << "the card hangs above the finger";
    EXPECT_NEAR(slot->m_Card->LocalScale().x, 0.8f, 1e-4f);
    // The highlights count from 0 and the lanes from 1, so index 3 belongs to lane 4.
    for (std::size_t i = 0; i < blue->listLaneHeightLight.size(); ++i) {
        EXPECT_EQ(blue->listLaneHeightLight[i]->ActiveSelf(), i == 3) << "highlight " << i;
    }
    EXPECT_NEAR(blue->listLaneHeightLight[3]->Opacity(), 1.0f, 1e-4f);

    // Off the lanes every highlight goes out; lifting the finger there plays nothing.
    input.InjectMove(0, {12.0f, 640.0f});
    h.Frames(1);
    for (Platform::Node* light : blue->listLaneHeightLight) {
        EXPECT_FALSE(light->ActiveSelf());
    }
    const int bulls = AllBulls(true);
    input.InjectUp(0, {12.0f, 640.0f});
    h.Frames(2);
    EXPECT_EQ(AllBulls(true), bulls);
    EXPECT_EQ(blue->selectedCrad, nullptr);
}

TEST_F(CardPlayInputTest, ASecondFingerOnTheScreenNeverTakesTheDragOver) {
    auto& input = Platform::Input::Instance();
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    const Platform::Vec2 from = PointOf(slot);
    const Platform::Vec2 lane2 = PointOf("MyCollider-2");
    const int inLane2 = BullsOf(*Lane(2), true);
    // Lane 5 is watched too, because that is where the bull would land if the second finger took
    // over the drag.
    const int inLane5 = BullsOf(*Lane(5), true);

    // The card is pressed, then a second finger rests on lane 5 before the first one moves.
    input.InjectDown(0, from);
    // The frame in between lets the game handle the first press on its own, so finger 0 owns the
    // card before finger 1 arrives.
    h.Frames(1);
    input.InjectDown(1, PointOf("MyCollider-5"));
    h.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        const float t = i / 10.0f;
        input.InjectMove(0, {from.x + (lane2.x - from.x) * t, from.y + (lane2.y - from.y) * t});
        h.Frames(1);
    }
    EXPECT_EQ(blue->listLaneHeightLight[1]->ActiveSelf(), true);
    input.InjectUp(0, lane2);
    h.Frames(2);
    // Finger 1 is still down when the card is dropped and lifts only afterwards, so the lane 5
    // count below also shows that its release plays nothing.
    input.InjectUp(1, PointOf("MyCollider-5"));
    h.Frames(2);

    EXPECT_EQ(BullsOf(*Lane(2), true), inLane2 + 1);
    EXPECT_EQ(BullsOf(*Lane(5), true), inLane5);
}

TEST_F(CardPlayInputTest, ABullCardNeedsAFreeStartPlaceAPowerCardDoesNot) {
    GiveMana(*blue, 10.0f);
    HR_SlotScript* first = BullSlot(*blue, true);
    h.TapScreen(PointOf(first));
    h.TapScreen(PointOf("MyCollider-1"));
    ASSERT_EQ(BullsOf(*Lane(1), true), 1);

    // A few frames later the new bull still stands on the start place.
    HR_SlotScript* second = BullSlot(*blue, true);
    // BullSlot skips slots whose face is hidden, and the first slot has not been refilled yet.
    // Waiting here would also let the first bull move off the start place.
    ASSERT_NE(second, first);
    GiveMana(*blue, 10.0f);
    h.TapScreen(PointOf(second));
    ASSERT_EQ(blue->selectedCrad, second);
    h.TapScreen(PointOf("MyCollider-1"));
    EXPECT_EQ(BullsOf(*Lane(1), true), 1);
    EXPECT_EQ(blue->selectedCrad, nullptr);
    EXPECT_TRUE(FaceShown(second)) << "the refused card stays in the hand";
    EXPECT_GT(blue->fCurrentFillMana, 9.9f) << "a refused card costs nothing";
    EXPECT_TRUE(h.Until([&] { return Lane(1)->m_NoMoreSpaceBg->ActiveSelf(); }, 0.2)) << "no feedback shown";

    // The power card goes onto the same jammed lane and boosts the bull there.
    HR_SlotScript* power = Slot(*blue, 3);
    // Puts a known power card in the fourth slot, so the test does not depend on one having been
    // dealt.
    power->SetSlot(HornRush::CardManager::GetCardById("CDID_6"));
    power->fNextCardsVisiableTime = 0.0f;
    GiveMana(*blue, 10.0f);
    h.TapScreen(PointOf(power));
    h.TapScreen(PointOf("MyCollider-1"));
    EXPECT_FALSE(FaceShown(power));
    EXPECT_NEAR(blue->fCurrentFillMana, 10.0f - power->fRequredMana, 0.05f);
    bool boosted = false;
    // The list can hold references to bulls that are gone, so Get() is tested before any field is
    // read.
    for (const auto& bull : Lane(1)->listOfBullInLane) {
        boosted = boosted || (bull.Get() != nullptr && bull->isBlueTeam && bull->isPowerApply);
    }
    EXPECT_TRUE(boosted);
}

TEST_F(CardPlayInputTest, DraggingTheCardThatIsAlreadyLiftedPutsItBackAndMovesNothing) {
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    h.TapScreen(PointOf(slot));
    ASSERT_EQ(blue->selectedCrad, slot);
    const int bulls = AllBulls(true);
    // Pressing a lifted card puts it back, just as a second tap does, so the drag that follows has
    // no card to carry.
    h.DragScreen(PointOf(slot), PointOf("MyCollider-3"), 12);
    EXPECT_EQ(blue->selectedCrad, nullptr);
    EXPECT_EQ(AllBulls(true), bulls);
    EXPECT_TRUE(FaceShown(slot));
}

TEST_F(CardPlayInputTest, WhatTheSideCanPayIsItsFillingTimeNotTheBoostedBar) {
    // Below 33 health the bar runs 25 % fuller, but the account it pays from does not.
    HR_SlotScript* slot = nullptr;
    for (auto* s : blue->listSlots) {
        // The last match wins, and any would do. From a cost of 3 the boost easily covers the
        // missing 0.1: the account holds 2.9 while the bar shows 2.9 x 1.25 = 3.625.
        if (FaceShown(s) && s->card && s->fRequredMana >= 3.0f) {
            slot = s;
        }
    }
    ASSERT_NE(slot, nullptr);
    // Health has to drop before UpdateManaBar runs, or the bar would be worked out without the
    // boost.
    blue->fCurrentHeath = 20.0f;
    blue->fCurrentFillMana = (slot->fRequredMana - 0.1f) * blue->fOneManaFullTime;
    blue->UpdateManaBar();
    blue->fManaFillStopeBy = 1e6f;  // hold the account still while the test looks
    // Makes sure that bar and account really disagree; otherwise the refused tap would not tell
    // which of them decides.
    ASSERT_GE(blue->fCurrentMana, slot->fRequredMana) << "the bar should show the card as affordable";
    h.TapScreen(PointOf(slot));
    EXPECT_EQ(blue->selectedCrad, nullptr);
    EXPECT_FALSE(slot->isSelected);
}

TEST_F(CardPlayInputTest, ATapOnNothingChangesNothing) {
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    h.TapScreen(PointOf(slot));
    const int bulls = AllBulls(true);
    h.TapScreen({12.0f, 640.0f});
    EXPECT_EQ(blue->selectedCrad, slot) << "the lifted card stays lifted";
    EXPECT_EQ(AllBulls(true), bulls);
    // Playing the card now shows that the selection was still live after the empty tap, not just
    // that the pointer had been left set.
    h.TapScreen(PointOf("MyCollider-3"));
    EXPECT_EQ(AllBulls(true), bulls + 1);
}

// Two players on one device: each side has its own lane targets, and a card dropped on the other
// side's targets is not played.
class TwoPlayerCardPlayTest : public BattleScenario {
protected:
    // Passing true makes red a second player instead of the computer, so there is no computer to
    // quiet and the base set-up is enough.
    TwoPlayerCardPlayTest() : BattleScenario(true) {}
};

TEST_F(TwoPlayerCardPlayTest, ADropOnTheOtherSidesTargetDeselectsAndPlacesNothing) {
    ASSERT_FALSE(red->isAI);
    HR_SlotScript* slot = BullSlot(*blue, true);
    GiveMana(*blue, 10.0f);
    const int blueBulls = AllBulls(true);
    // Both teams are counted, so a bull placed for the wrong side would be noticed too.
    const int redBulls = AllBulls(false);

    h.DragScreen(PointOf(slot), PointOf("OppCollider-3"), 12);
    EXPECT_EQ(blue->selectedCrad, nullptr);
    EXPECT_EQ(AllBulls(true), blueBulls);
    EXPECT_EQ(AllBulls(false), redBulls);
    EXPECT_TRUE(FaceShown(slot));

    // Red plays on its own targets with the same gestures.
    HR_SlotScript* redSlot = BullSlot(*red, true);
    GiveMana(*red, 10.0f);
    // The same target accepts red's card, so blue's drop was refused because of the side and not
    // because the point missed the lane.
    h.DragScreen(PointOf(redSlot), PointOf("OppCollider-3"), 12);
    EXPECT_EQ(BullsOf(*Lane(3), false), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "MatchScenario.h"
#include "game/battle/CardManager.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

std::string Id(const std::shared_ptr<HornRush::Card>& card) {
    return card ? card->CardId().value_or("") : std::string();
}

}  // namespace

// Mana fills at one a second; a side below 33 health sees its bar a quarter fuller, but its account
// (what it can pay) is the same.
TEST(MatchSides, ManaFillsAndTheLowHealthBarRunsAhead) {
    struct Case {
        float health;
        float bar;
        const char* label;
    };
    for (const Case c : {Case{65.0f, 0.4f, "4"}, Case{33.0f, 0.4f, "4"}, Case{32.0f, 0.5f, "5"}}) {
        SCOPED_TRACE(c.health);
        Match m(Mode::VsPlayer);
        ASSERT_TRUE(m.UntilPlaying());
        auto& blue = m.Blue();
        blue.fCurrentHeath = c.health;
        m.H().Seconds(4.0);
        EXPECT_NEAR(blue.fCurrentFillMana, 4.0f, 0.03f);
        EXPECT_NEAR(blue.manaBar->Value(), c.bar, 0.01f);
        m.H().Frames(1);
        EXPECT_EQ(blue.lbl_ManaCount->Text(), c.label);
    }
}

TEST(MatchSides, AffordingFollowsTheAccountNotTheBar) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& blue = m.Blue();
    blue.fCurrentHeath = 20.0f;
    m.H().Seconds(4.9);
    HornRush::HR_SlotScript& slot = *blue.listSlots.front();
    slot.SetSlot(HornRush::CardManager::GetCardById("CDID_3"));
    slot.fRequredMana = 5.0f;
    EXPECT_EQ(blue.lbl_ManaCount->Text(), "6");
    EXPECT_FALSE(blue.CanAfford(slot));
    m.H().Seconds(0.2);
    EXPECT_TRUE(blue.CanAfford(slot));
}

// The hand shows its side's mana: a card too dear is greyed under a veil of the missing share, lit
// once the mana reaches its cost, greyed again when a play takes the mana below it; a card put into
// a slot is shown against the mana the next frame; a hidden hand is left as it was until shown.
TEST(MatchSides, HandSlotsFollowTheManaAcrossTheirCost) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& blue = m.Blue();
    HornRush::HR_SlotScript& slot = *blue.listSlots[1];
    slot.SetSlot(HornRush::CardManager::GetCardById("CDID_3"));
    const float cost = slot.fRequredMana;
    ASSERT_GT(cost, 2.0f);
    const auto* face = slot.m_Card->GetComponent<Platform::Sprite>();
    const auto* veil = slot.m_Card_Filler->GetComponent<Platform::Sprite>();
    const auto greyed = [face] { return face->GetColor().r < 0.9f; };
    const auto setMana = [&blue](float mana) {
        blue.fCurrentFillMana = mana * blue.fOneManaFullTime;
        blue.fManaFillStopeBy = 0.0f;
    };

    setMana(cost - 1.5f);
    m.H().Frames(1);
    EXPECT_TRUE(greyed());
    EXPECT_NEAR(veil->FillAmount(), 1.5f / cost, 0.02f);
    m.H().Seconds(0.5);
    EXPECT_TRUE(greyed());
    EXPECT_NEAR(veil->FillAmount(), 1.0f / cost, 0.03f) << "the veil shrinks as the mana fills";
    m.H().Seconds(1.1);
    EXPECT_FALSE(greyed()) << "rising past the cost";
    EXPECT_FLOAT_EQ(veil->FillAmount(), 0.0f);

    Match::Play(blue, "CDID_3", m.Lane(2));
    m.H().Frames(1);
    EXPECT_TRUE(greyed()) << "a play took the mana below the cost";
    EXPECT_GT(veil->FillAmount(), 0.5f);

    setMana(cost - 1.0f);
    m.H().Frames(1);
    slot.SetSlot(HornRush::CardManager::GetCardById("CDID_1"));
    m.H().Frames(1);
    EXPECT_LT(slot.fRequredMana, cost - 1.0f);
    EXPECT_FALSE(greyed()) << "a cheaper card put in";
    EXPECT_FLOAT_EQ(veil->FillAmount(), 0.0f);

    Platform::Node* hand = blue.m_DeckCards;
    hand->SetActive(false);
    setMana(0.5f);
    m.H().Frames(2);
    EXPECT_FALSE(greyed()) << "a hidden hand is not redrawn";
    hand->SetActive(true);
    m.H().Frames(1);
    EXPECT_TRUE(greyed()) << "shown again, it follows the mana";
    EXPECT_GT(veil->FillAmount(), 0.5f);
}

// Spending takes the card's cost off the account at once and holds the bar still for 0.3 s.
TEST(MatchSides, SpendingStopsTheFillForAMoment) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& blue = m.Blue();
    m.H().Seconds(6.0);
    const float before = blue.fCurrentFillMana;
    Match::Play(blue, "CDID_3", m.Lane(2));
    const float after = blue.fCurrentFillMana;
    EXPECT_NEAR(after, before - 4.0f, 0.02f);
    m.H().Seconds(0.25);
    EXPECT_FLOAT_EQ(blue.fCurrentFillMana, after);
    m.H().Seconds(0.3);
    EXPECT_GT(blue.fCurrentFillMana, after + 0.1f);
    EXPECT_FALSE(m.Lane(2).listOfBullInLane.empty());
}

// The hand starts with distinct cards; the next card is none of them; a slot played while the next
// card is ready is refilled 1 s later, one played before waits until about 0.7 s after it is ready.
TEST(MatchSides, NextCardRule) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& blue = m.Blue();
    std::set<std::string> hand;
    for (const auto* slot : blue.listSlots) {
        hand.insert(Id(slot->card));
    }
    EXPECT_EQ(hand.size(), blue.listSlots.size());
    const std::string next = Id(blue.m_NextCardSlotScript->card);
    EXPECT_EQ(hand.count(next), 0u);
    EXPECT_LE(blue.m_NextCardSlotScript->fNextCardsVisiableTime, 0.0f);

    // Ready: the played slot gets the next card 1 s later, and a new next card is drawn.
    Match::FillMana(blue);
    HornRush::HR_SlotScript* first = blue.listSlots[1];
    blue.PlaceCardOnLane(first, &m.Lane(1));
    EXPECT_FALSE(first->m_Card->ActiveSelf());
    m.H().Seconds(0.9);
    EXPECT_FALSE(first->m_Card->ActiveSelf());
    m.H().Seconds(0.2);
    EXPECT_TRUE(first->m_Card->ActiveSelf());
    EXPECT_EQ(Id(first->card), next);
    const std::string newer = Id(blue.m_NextCardSlotScript->card);
    std::set<std::string> handNow;
    for (const auto* slot : blue.listSlots) {
        handNow.insert(Id(slot->card));
    }
    EXPECT_EQ(handNow.count(newer), 0u);
    EXPECT_GT(blue.m_NextCardSlotScript->fNextCardsVisiableTime, 1.0f);

    // Not ready yet: the slot waits for the next card.
    Match::FillMana(blue);
    HornRush::HR_SlotScript* second = blue.listSlots[2];
    blue.PlaceCardOnLane(second, &m.Lane(4));
    ASSERT_EQ(blue.listNextSlotShouldBeFill.size(), 1u);
    const float untilReady = blue.m_NextCardSlotScript->fNextCardsVisiableTime;
    m.H().Seconds(untilReady + 0.6);
    EXPECT_FALSE(second->m_Card->ActiveSelf());
    m.H().Seconds(0.2);
    EXPECT_TRUE(second->m_Card->ActiveSelf());
    EXPECT_EQ(Id(second->card), newer);
    EXPECT_TRUE(blue.listNextSlotShouldBeFill.empty());
}

// A hit shows the health rounded up; the taker's crowns follow the other side's bar at 0.67, 0.34
// and 0, and a single big hit takes all three at once.
TEST(MatchSides, HealthPercentagesAndCrowns) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& manager = m.Manager();
    auto& red = m.Red();
    auto& blue = m.Blue();

    manager.ReduceHealthBarFor(false, 10.0f);  // 55 of 65: 84.6
    EXPECT_EQ(red.lbl_HealthCount->Text(), "85%");
    EXPECT_EQ(blue.iCrownCollectCount, 0);
    manager.ReduceHealthBarFor(false, 16.0f);  // 39 of 65: 0.60
    EXPECT_EQ(blue.iCrownCollectCount, 1);
    m.H().Seconds(1.5);
    EXPECT_EQ(blue.lbl_CrownCount->Text(), "1");
    EXPECT_EQ(manager.listRedPlayerCrown[0]->Parent(), blue.lbl_CrownCount->GetNode());
    EXPECT_NE(manager.listRedPlayerCrown[1]->Parent(), blue.lbl_CrownCount->GetNode());
    manager.ReduceHealthBarFor(false, 16.8f);  // 22.2: 0.3415...
    EXPECT_EQ(blue.iCrownCollectCount, 1);
    manager.ReduceHealthBarFor(false, 0.1f);  // 22.1: 0.34
    EXPECT_EQ(blue.iCrownCollectCount, 2);
    manager.ReduceHealthBarFor(false, 21.8f);  // 0.3 left
    EXPECT_EQ(red.lbl_HealthCount->Text(), "1%");
    EXPECT_EQ(blue.iCrownCollectCount, 2);
    EXPECT_FALSE(manager.isGameOver);

    // The red side takes blue's three crowns with one hit from 0.70.
    blue.fCurrentHeath = 0.7f * 65.0f;
    manager.ReduceHealthBarFor(true, 100.0f);
    EXPECT_EQ(red.iCrownCollectCount, 3);
    EXPECT_TRUE(manager.isGameOver);
    EXPECT_EQ(blue.lbl_HealthCount->Text(), "0%");
    m.H().Seconds(1.5);
    for (Platform::Node* crown : manager.listBluePlayerCrown) {
        EXPECT_EQ(crown->Parent(), red.lbl_CrownCount->GetNode());
        EXPECT_NEAR(crown->LocalScale().x, 0.0f, 1e-4f);
    }
    EXPECT_EQ(red.lbl_CrownCount->Text(), "3");
    // Damage after the end is ignored.
    const float left = red.fCurrentHeath;
    manager.ReduceHealthBarFor(false, 0.2f);
    EXPECT_FLOAT_EQ(red.fCurrentHeath, left);
}

// The trailing white bar follows the health bar after a moment and settles on it.
TEST(MatchSides, WhiteBarTrailsTheHealthBar) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    auto& red = m.Red();
    auto* white = red.spr_HealthWhiteFiller->GetComponent<Platform::Sprite>();
    m.Manager().ReduceHealthBarFor(false, 26.0f);  // to 0.6
    m.H().Seconds(0.25);
    EXPECT_FLOAT_EQ(white->FillAmount(), 1.0f);
    m.H().Seconds(0.4);
    EXPECT_LT(white->FillAmount(), 0.61f);
    m.H().Seconds(1.0);
    EXPECT_NEAR(white->FillAmount(), 0.6f, 1e-4f);
    // The top segment broke: the segment track dropped to two thirds.
    EXPECT_TRUE(red.isShow1DestroyAnim);
    EXPECT_FALSE(red.isShow2DestroyAnim);
    EXPECT_NEAR(red.sprt_Health->GetComponent<Platform::Sprite>()->FillAmount(), 0.676f, 1e-4f);
}

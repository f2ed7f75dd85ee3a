/*
 * Plays set-up lane positions in the match scene and saves pictures of them for looking at. Each
 * test waits for play to start, since the count-down runs first, then puts bulls straight into
 * lanes, lets time pass and takes a snapshot. Without HR_SCENARIO_PNG_DIR no picture is written
 * and only the small state checks count.
 */
#include <gtest/gtest.h>

#include "MatchScenario.h"
#include "game/battle/CardManager.h"

using Scenario::Match;

TEST(MatchLook, BattleInProgress) {
    Match m;
    ASSERT_TRUE(m.UntilPlaying());
    Match::Spawn(m.Lane(1), "CDID_1", true);
    Match::Spawn(m.Lane(2), "CDID_3", true);
    Match::Spawn(m.Lane(2), "CDID_2", false);
    Match::Spawn(m.Lane(3), "CDID_5", true);
    Match::Spawn(m.Lane(3), "CDID_4", false);
    Match::Spawn(m.Lane(4), "CDID_4", false);
    m.H().Seconds(1.0);
    Match::Spawn(m.Lane(5), "CDID_2", true);
    Match::Spawn(m.Lane(5), "CDID_1", false);
    m.H().Seconds(2.0);
    m.Snapshot("battle_in_progress");
    EXPECT_FALSE(m.Manager().isGameOver);
}

TEST(MatchLook, PowerCardAndPushes) {
    Match m;
    ASSERT_TRUE(m.UntilPlaying());
    Match::Spawn(m.Lane(2), "CDID_3", true);
    Match::Spawn(m.Lane(2), "CDID_4", false);
    Match::Spawn(m.Lane(4), "CDID_2", true);
    Match::Spawn(m.Lane(4), "CDID_1", false);
    m.H().Seconds(4.0);
    Match::Spawn(m.Lane(2), "CDID_2", true);
    m.Lane(2).AddBullInLane(HornRush::CardManager::GetCardById("CDID_6"), true);
    m.H().Seconds(1.0);
    m.Snapshot("power_and_pushes");
    EXPECT_TRUE(m.Lane(2).tr_WeightBg->ActiveSelf());
}

TEST(MatchLook, KnockOut) {
    Match m;
    ASSERT_TRUE(m.UntilPlaying());
    for (int lane = 1; lane <= 5; ++lane) {
        Match::Spawn(m.Lane(lane), "CDID_" + std::to_string(lane), false);
        // The red and blue line-ups mirror each other: lane 1 sets CDID_1 against CDID_5, lane 3
        // has CDID_3 on both sides.
        Match::Spawn(m.Lane(lane), "CDID_" + std::to_string(6 - lane), true);
    }
    m.H().Seconds(2.5);
    m.Manager().ReduceHealthBarFor(false, 65.0f);
    m.H().Seconds(0.45);
    m.Snapshot("knock_out_dying");
    // The second picture comes 1.05 s after the hit.
    m.H().Seconds(0.6);
    m.Snapshot("knock_out_banner");
    EXPECT_TRUE(m.Manager().isGameOver);
}

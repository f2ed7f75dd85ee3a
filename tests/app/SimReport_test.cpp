/*
 * Checks the path from single match results to a report: Summarise folds a list of results and the
 * card catalogue into one Summary, from which the table and the chart are drawn, while the CSV
 * also takes the single results. The results are built by hand, so the expected figures can be
 * worked out from the literals. The last test covers the JSON line that holds one result,
 * including lines that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimChart.h"
#include "app/SimMatchResult.h"
#include "app/SimReport.h"

namespace HornRush::App {
namespace {

// Crowns follow from the result: a win gives blue 3 to 0, a loss 1 to 3, a tie 1 to 0. The seed is
// 1000 plus the index, which makes a CSV row easy to recognise.
SimMatchResult Match(int index, const char* result, bool knockOut, double seconds, SimCardCounts blue,
                     SimCardCounts red = {}) {
    SimMatchResult r;
    r.index = index;
    r.seed = 1000 + static_cast<std::uint64_t>(index);
    r.result = result;
    r.knockOut = knockOut;
    r.gameSeconds = seconds;
    r.blueCrowns = r.result == "won" ? 3 : 1;
    r.redCrowns = r.result == "lost" ? 3 : 0;
    r.blue = std::move(blue);
    r.red = std::move(red);
    return r;
}

// The order matters: Summary lists its cards in this order, and the tests below index into it.
const std::vector<SimReport::CardInfo> kCards = {{"CDID_1", "bull"}, {"CDID_2", "bull"}, {"CDID_6", "spell"}};

TEST(SimReport, OutcomesLengthsAndPerCardCounts) {
    const std::vector<SimMatchResult> results = {
        Match(0, "won", true, 60, {{"CDID_1", {3, 12}}, {"CDID_6", {1, 0}}}, {{"CDID_2", {2, 5}}}),
        Match(1, "lost", false, 106, {{"CDID_2", {1, 0}}}, {{"CDID_1", {2, 8}}}),
        Match(2, "tie", false, 106, {{"CDID_1", {1, 4}}}),
        Match(3, "won", true, 80, {{"CDID_1", {0, 0}}, {"CDID_2", {2, 9}}}),
    };
    const SimReport::Summary s = SimReport::Summarise(results, kCards);
    EXPECT_EQ(s.matches, 4);
    EXPECT_EQ(s.blueWins, 2);
    EXPECT_EQ(s.redWins, 1);
    EXPECT_EQ(s.ties, 1);
    EXPECT_EQ(s.knockOuts, 2);
    EXPECT_EQ(s.timeOuts, 2);
    // Sorted, the lengths are 60, 80, 106 and 106, so the median is (80 + 106) / 2 = 93.
    EXPECT_DOUBLE_EQ(s.medianSeconds, 93.0);  // between 80 and 106
    EXPECT_DOUBLE_EQ(s.blueCrowns, (3 + 1 + 1 + 3) / 4.0);

    ASSERT_EQ(s.cards.size(), 3u);  // catalogue order
    const auto& c1 = s.cards[0];
    EXPECT_EQ(c1.id, "CDID_1");
    EXPECT_EQ(c1.bluePlays, 4);
    EXPECT_EQ(c1.redPlays, 2);
    EXPECT_EQ(c1.blueDamage, 16);
    EXPECT_EQ(c1.redDamage, 8);
    // An entry with no plays (match 3) is not a match in which blue played the card.
    EXPECT_EQ(c1.matchesBluePlayed, 2);
    EXPECT_DOUBLE_EQ(c1.blueWinRateWhenPlayed, 0.5);  // won match 0, tied match 2
    const int total = 8 + 4;                          // every play: blue 8, red 4
    // Blue played CDID_1 4 times and red 2 times, which makes 6 of 12 plays. Both sides count in
    // the share, unlike the win rate, which looks only at matches where blue played the card.
    EXPECT_DOUBLE_EQ(c1.share, 6.0 / total);
    EXPECT_EQ(s.cards[1].matchesBluePlayed, 2);
    EXPECT_DOUBLE_EQ(s.cards[1].blueWinRateWhenPlayed, 0.5);
    EXPECT_EQ(s.cards[2].type, "spell");
    EXPECT_DOUBLE_EQ(s.cards[2].blueWinRateWhenPlayed, 1.0);
}

TEST(SimReport, CardsBeyondTheCatalogueFollowIt) {
    const SimReport::Summary s =
        SimReport::Summarise({Match(0, "won", true, 50, {{"CDID_9", {1, 3}}})}, kCards);
    ASSERT_EQ(s.cards.size(), 4u);
    // An id missing from the catalogue is appended, not dropped, so its plays still count: this
    // one has the only play and a share of 1.
    EXPECT_EQ(s.cards[3].id, "CDID_9");
    EXPECT_EQ(s.cards[3].type, "?");
    EXPECT_DOUBLE_EQ(s.cards[3].share, 1.0);
}

TEST(SimReport, Percentiles) {
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The value is interpolated at position p * (n - 1) of the sorted list: 11 values and p = 0.1
    // give position 1, the value 2; {0, 10} and 0.25 give a quarter of the way, 2.5. An empty list
    // gives 0.
    const std::vector<Case> cases = {
        {{}, 0.5, 0.0},
        {{7}, 0.9, 7.0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.1, 2.0},
        {{11, 1, 10, 2, 9, 3, 8, 4, 7, 5, 6}, 0.9, 10.0},  // any order
        {{0, 10}, 0.25, 2.5},
        {{0, 10}, 1.0, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SimReport::Percentile(c.values, c.p), c.expected) << "p=" << c.p;
    }
}

TEST(SimReport, TableCsvAndChartShowEveryCard) {
    const std::vector<SimMatchResult> results = {
        Match(0, "won", true, 61.25, {{"CDID_1", {3, 12}}}, {{"CDID_2", {2, 5}}}),
        Match(1, "lost", false, 106, {{"CDID_2", {1, 0}}}, {{"CDID_1", {2, 8}}}),
    };
    const SimReport::Summary s = SimReport::Summarise(results, kCards);

    const std::string table = SimReport::Table(s, "Title line");
    EXPECT_EQ(table.rfind("Title line\n", 0), 0u);
    for (const char* text : {"blue wins", "red wins", "ties", "knock-outs", "time-outs", "median", "CDID_1",
                             "CDID_2", "CDID_6", "50.0%"}) {
        EXPECT_NE(table.find(text), std::string::npos) << text;
    }

    const std::string csv = SimReport::Csv(results, s);
    std::vector<std::string> lines;
    // Takes only text ended by a line break, so the count of 3, a header and two matches, also
    // requires a break after the last row.
    for (std::size_t start = 0, end; (end = csv.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(csv.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(",blue_plays_CDID_1,red_plays_CDID_1,blue_damage_CDID_1,red_damage_CDID_1"),
              std::string::npos);
    // Match numbers start at 1, so index 0 becomes 1. After the crowns 3,0 come four columns per
    // card in catalogue order: blue plays, red plays, blue damage, red damage. That is 3,0,12,0
    // for CDID_1, 0,2,0,5 for CDID_2 and zeros for the unplayed CDID_6.
    EXPECT_EQ(lines[1], "1,1000,won,knock-out,61.25,0,0,3,0,3,0,12,0,0,2,0,5,0,0,0,0");
    EXPECT_EQ(lines[2].rfind("2,1001,lost,time-out,106.00,", 0), 0u);

    const std::string svg = SimChart::Svg(s, "A <chart> & more");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("A &lt;chart&gt; &amp; more"), std::string::npos);
    for (const char* id : {"CDID_1 (bull)", "CDID_2 (bull)", "CDID_6 (spell)"}) {
        EXPECT_NE(svg.find(id), std::string::npos) << id;
    }
    EXPECT_NE(svg.find("never played by blue"), std::string::npos);  // CDID_6
}

TEST(SimMatchResult, JsonLineRoundTrip) {
    SimMatchResult r = Match(41, "lost", true, 87.516666, {{"CDID_3", {4, 14}}}, {{"CDID_5", {1, 14}}});
    r.seed = 18446744073709551557ull;  // beyond a signed 64-bit JSON integer
    r.blueHealth = 0;
    r.redHealth = 33.5;
    const auto back = SimMatchResult::FromJsonLine(r.ToJsonLine());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
    // fuzz_sim_result: numbers keep 15 significant digits, as in every JSON text the game writes;
    // what was read once then reads back the same.
    r.gameSeconds = 61.516666666666666;
    // This value has 17 digits, so the first trip may shift it slightly; hence a tolerance here,
    // and exact equality only for the second trip.
    const auto rounded = SimMatchResult::FromJsonLine(r.ToJsonLine());
    ASSERT_TRUE(rounded.has_value());
    EXPECT_NEAR(rounded->gameSeconds, r.gameSeconds, 1e-12);
    EXPECT_EQ(SimMatchResult::FromJsonLine(rounded->ToJsonLine()), rounded);
    std::string noDamage = r.ToJsonLine();  // fuzz_sim_result: a count without "damage" read a null member
    // Replaces 8 characters, the name with its quotes, so the line stays valid JSON and lacks just
    // that member.
    noDamage.replace(noDamage.find("\"damage\""), 8, "\"dmg\"");
    for (const std::string& broken :
         {std::string(), std::string("not json"), std::string("[]"), std::string("{\"index\":1}"),
          std::string("{\"index\":1,\"error\":\"stuck\"}"), noDamage}) {
        EXPECT_FALSE(SimMatchResult::FromJsonLine(broken).has_value()) << broken;
    }
}

}  // namespace
}  // namespace HornRush::App

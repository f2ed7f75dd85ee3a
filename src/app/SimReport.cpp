/*
 * Condenses match results into a Summary and renders it as a text table or as CSV. Summarise comes
 * first: Table prints its figures, while Csv takes just the card list from it and goes back to the
 * results for each match's own numbers. The order of Summary::cards therefore sets both the
 * table's rows and the CSV's card columns. Nothing is kept between calls.
 */
#include "app/SimReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace HornRush::App {

namespace {

std::string Percent(double fraction) {
    return fmt::format("{:.1f}%", fraction * 100.0);
}

}  // namespace

// Takes its own copy of the values because it sorts them; the caller's order stays as it was. The
// early return for an empty list also keeps size() - 1 from wrapping around.
double SimReport::Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // For 10, 20, 40 and p = 0.9 the rank is 0.9 * 2 = 1.8, so the result lies 0.8 of the way from
    // 20 to 40: 36.
    const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At p = 1, or with a single value, there is no next rank; `above` then stays on the last one.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

SimReport::Summary SimReport::Summarise(const std::vector<SimMatchResult>& results,
                                        const std::vector<CardInfo>& cards) {
    Summary s;
    s.matches = static_cast<int>(results.size());
    // Maps a card id to its index in s.cards. An index stays right when the vector grows, where a
    // pointer would not.
    std::map<std::string, std::size_t> rowOf;
    // Finds a card's row or appends one. The reference holds only until the next call, which may
    // reallocate s.cards, so the loops below fetch one row at a time.
    auto row = [&](const std::string& id) -> CardRow& {
        auto [it, added] = rowOf.emplace(id, s.cards.size());
        if (added) {
            // The type stays "?" for a card that appears in the results but not in `cards`.
            s.cards.push_back(CardRow{id, "?"});
        }
        return s.cards[it->second];
    };
    // Seeding the rows first also gives a card that nobody played its line of zeros.
    for (const CardInfo& card : cards) {
        row(card.id).type = card.type;
    }

    std::vector<double> seconds;
    seconds.reserve(results.size());
    int blueCrowns = 0;
    int redCrowns = 0;
    int plays = 0;
    for (const SimMatchResult& r : results) {
        // The result is told from blue's side: "won" is a blue win and "lost" a red one. Any other
        // text than these and "tie" still counts in s.matches but in no outcome.
        const bool blueWon = r.result == "won";
        s.blueWins += blueWon ? 1 : 0;
        s.redWins += r.result == "lost" ? 1 : 0;
        s.ties += r.result == "tie" ? 1 : 0;
        (r.knockOut ? s.knockOuts : s.timeOuts) += 1;
        seconds.push_back(r.gameSeconds);
        blueCrowns += r.blueCrowns;
        redCrowns += r.redCrowns;
        for (const auto& [id, count] : r.blue) {
            CardRow& c = row(id);
            c.bluePlays += count.plays;
            c.blueDamage += count.damage;
            plays += count.plays;
            // Counts the match once, however often blue played the card in it. An entry with
            // damage but no plays adds its damage and leaves the win rate alone.
            if (count.plays > 0) {
                c.matchesBluePlayed += 1;
                c.blueWinsWhenPlayed += blueWon ? 1 : 0;
            }
        }
        for (const auto& [id, count] : r.red) {
            CardRow& c = row(id);
            c.redPlays += count.plays;
            c.redDamage += count.damage;
            plays += count.plays;
        }
    }
    // Shares need the total of both sides' plays, so they wait until every match is counted: 3
    // blue and 2 red plays out of 20 give 0.25.
    for (CardRow& c : s.cards) {
        c.share = plays > 0 ? static_cast<double>(c.Plays()) / plays : 0.0;
        c.blueWinRateWhenPlayed =
            c.matchesBluePlayed > 0 ? static_cast<double>(c.blueWinsWhenPlayed) / c.matchesBluePlayed : 0.0;
    }
    s.medianSeconds = Percentile(seconds, 0.5);
    s.p10Seconds = Percentile(seconds, 0.1);
    s.p90Seconds = Percentile(seconds, 0.9);
    if (s.matches > 0) {
        s.blueCrowns = static_cast<double>(blueCrowns) / s.matches;
        s.redCrowns = static_cast<double>(redCrowns) / s.matches;
    }
    return s;
}

// Wins and ties describe the outcome, knock-outs and time-outs the ending. Each match counts in
// both groups, so the five shares are not meant to add up to 100%.
std::string SimReport::Table(const Summary& s, const std::string& title) {
    std::string out = title + "\n\n";
    auto line = [&](const char* what, int count) {
        out += fmt::format("  {:<12}{:>7}  {:>6}\n", what, count, Percent(s.Rate(count)));
    };
    out += fmt::format("  {:<12}{:>7}  {:>6}\n", "", "matches", "share");
    line("blue wins", s.blueWins);
    line("red wins", s.redWins);
    line("ties", s.ties);
    line("knock-outs", s.knockOuts);
    line("time-outs", s.timeOuts);
    out += fmt::format(
        "\n  match length (game seconds): median {:.1f}, 10th percentile {:.1f}, 90th percentile {:.1f}\n",
        s.medianSeconds, s.p10Seconds, s.p90Seconds);
    out += fmt::format("  crowns per match: blue {:.2f}, red {:.2f}\n\n", s.blueCrowns, s.redCrowns);

    // The heading and the card rows use the same column widths; change both together.
    out += fmt::format("  {:<8} {:<5} {:>6} {:>13} {:>6} {:>7} {:>13} {:>11} {:>9}\n", "card", "type",
                       "played", "(blue/red)", "share", "damage", "(blue/red)", "blue played", "blue won");
    for (const CardRow& c : s.cards) {
        // The last column shows "-" when blue never played the card, which sets it apart from a
        // card blue played and never won with, as both have a rate of 0.
        out += fmt::format("  {:<8} {:<5} {:>6} {:>13} {:>6} {:>7} {:>13} {:>11} {:>9}\n", c.id, c.type,
                           c.Plays(), fmt::format("({}/{})", c.bluePlays, c.redPlays), Percent(c.share),
                           c.Damage(), fmt::format("({}/{})", c.blueDamage, c.redDamage), c.matchesBluePlayed,
                           c.matchesBluePlayed > 0 ? Percent(c.blueWinRateWhenPlayed) : std::string("-"));
    }
    out +=
        "\n  played: cards played by both sides; share: of all cards played; damage: health taken by the\n"
        "  card's bulls at the far end; blue played: matches in which blue played the card; blue won: "
        "blue's\n"
        "  win rate in those matches.\n";
    return out;
}

std::string SimReport::Csv(const std::vector<SimMatchResult>& results, const Summary& summary) {
    // The replay column only when the run kept them.
    const bool replays = std::any_of(results.begin(), results.end(),
                                     [](const SimMatchResult& r) { return !r.replay.empty(); });
    std::string out = "match,seed,result,end,game_seconds,blue_health,red_health,blue_crowns,red_crowns";
    if (replays) {
        out += ",replay";
    }
    for (const CardRow& c : summary.cards) {
        // Each card adds four columns, such as blue_plays_CDID_2. The row loop below must write
        // its values in this same order.
        out += fmt::format(",blue_plays_{0},red_plays_{0},blue_damage_{0},red_damage_{0}", c.id);
    }
    out += "\n";
    for (const SimMatchResult& r : results) {
        // The index counts from 0, the match column from 1. Fields are written without quotes, so
        // none may contain a comma or a line break.
        out += fmt::format("{},{},{},{},{:.2f},{},{},{},{}", r.index + 1, r.seed, r.result,
                           r.knockOut ? "knock-out" : "time-out", r.gameSeconds, r.blueHealth, r.redHealth,
                           r.blueCrowns, r.redCrowns);
        if (replays) {
            out += "," + r.replay;
        }
        for (const CardRow& c : summary.cards) {
            // A side's map may lack a card that has a column; zeros fill its place so that every
            // row keeps the same number of fields.
            const auto blue = r.blue.find(c.id);
            const auto red = r.red.find(c.id);
            const SimCardCount b = blue != r.blue.end() ? blue->second : SimCardCount{};
            const SimCardCount d = red != r.red.end() ? red->second : SimCardCount{};
            out += fmt::format(",{},{},{},{}", b.plays, d.plays, b.damage, d.damage);
        }
        out += "\n";
    }
    return out;
}

}  // namespace HornRush::App

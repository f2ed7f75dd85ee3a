#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/SimMatchResult.h"

namespace HornRush::App {

// The balance table of a simulation: outcomes, how matches end and how long they last, crowns, and
// per card how often it is played, what its bulls score and how blue fares when blue plays it. It
// depends only on the match results, never on how many processes played them or how fast.
class SimReport {
public:
    struct CardInfo {
        std::string id;
        std::string type;  // "bull" or "spell"
    };

    struct CardRow {
        std::string id;
        std::string type;
        int bluePlays = 0;
        int redPlays = 0;
        double share = 0.0;           // of every card played, by both sides
        std::int64_t blueDamage = 0;  // summed over every match of a run
        std::int64_t redDamage = 0;
        int matchesBluePlayed = 0;
        int blueWinsWhenPlayed = 0;
        // Blue's wins in the matches where blue played the card; 0 when it never did.
        double blueWinRateWhenPlayed = 0.0;

        int Plays() const { return bluePlays + redPlays; }
        std::int64_t Damage() const { return blueDamage + redDamage; }
    };

    struct Summary {
        int matches = 0;
        int blueWins = 0;
        int redWins = 0;
        int ties = 0;
        int knockOuts = 0;
        int timeOuts = 0;
        double medianSeconds = 0.0;
        double p10Seconds = 0.0;
        double p90Seconds = 0.0;
        double blueCrowns = 0.0;  // per match
        double redCrowns = 0.0;
        std::vector<CardRow> cards;

        double Rate(int count) const { return matches > 0 ? static_cast<double>(count) / matches : 0.0; }
    };

    // `cards` in catalogue order; cards the results name beyond it follow in id order.
    static Summary Summarise(const std::vector<SimMatchResult>& results, const std::vector<CardInfo>& cards);
    // The table for people, `title` on its first line.
    static std::string Table(const Summary& summary, const std::string& title);
    // One row per match in match order, with a column per card and side for plays and damage.
    static std::string Csv(const std::vector<SimMatchResult>& results, const Summary& summary);
    // Linear interpolation between the closest ranks; p in [0, 1]; 0 for no values.
    static double Percentile(std::vector<double> values, double p);
};

}  // namespace HornRush::App

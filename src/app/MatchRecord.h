#pragma once

#include <string>

namespace HornRush::App {

// One finished match as the headless run reports it: blue's result, both sides' health at the
// end, the crowns the result screen awarded and how long the match ran in game time.
struct MatchRecord {
    int match = 0;                // 1-based number in this run
    std::string kind = "vs_bot";  // "tutorial_1", "tutorial_2", "vs_bot" or "vs_player"
    std::string result;           // blue's: "won", "lost" or "tie"
    double blueHealth = 0.0;
    double redHealth = 0.0;
    int blueCrowns = 0;
    int redCrowns = 0;
    double gameSeconds = 0.0;

    // {"match":1,"kind":"vs_bot","result":"won","blue_health":65,...} on one line, no newline.
    std::string ToJsonLine() const;
};

}  // namespace HornRush::App

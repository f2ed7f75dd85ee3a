#pragma once

#include <string>

#include "app/SimReport.h"

namespace HornRush::App {

// The per-card table of a simulation as an SVG bar chart a designer can open in a browser: three
// panels, one bar group per card: its share of the cards played (with the 8% floor marked), the
// damage its bulls dealt for blue and for red, and blue's win rate in matches where blue played it
// (with the 35-65% band and the even line marked).
class SimChart {
public:
    SimChart() = delete;

    static std::string Svg(const SimReport::Summary& summary, const std::string& title);
};

}  // namespace HornRush::App

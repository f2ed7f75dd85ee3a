#include "app/MatchRecord.h"

#include <cmath>

#include "platform/json/Json.h"

namespace HornRush::App {

namespace {

// Whole numbers print without a fraction, others with one decimal: the line is for people and
// scripts, not for replaying the physics.
Platform::Json::Value Number(double value) {
    const double tenths = std::round(value * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) {
        return Platform::Json::Value(static_cast<std::int64_t>(tenths));
    }
    return Platform::Json::Value(tenths);
}

}  // namespace

std::string MatchRecord::ToJsonLine() const {
    auto line = Platform::Json::Value::Object();
    line.Set("match", Platform::Json::Value(match));
    line.Set("kind", Platform::Json::Value(kind));
    line.Set("result", Platform::Json::Value(result));
    line.Set("blue_health", Number(blueHealth));
    line.Set("red_health", Number(redHealth));
    line.Set("blue_crowns", Platform::Json::Value(blueCrowns));
    line.Set("red_crowns", Platform::Json::Value(redCrowns));
    line.Set("game_seconds", Number(gameSeconds));
    return Platform::Json::Write(line);
}

}  // namespace HornRush::App

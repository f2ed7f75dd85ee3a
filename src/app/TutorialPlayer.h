#pragma once

#include <cstdint>

#include "app/BuiltInPlayer.h"

namespace Platform {
class Node;
class World;
}  // namespace Platform

namespace HornRush {
class HR_PlayerScript;
}  // namespace HornRush

namespace HornRush::App {

// The local player of the tutorial's two matches, played as a new player does: it waits for the
// hand to show which card to play and drags that card where the hand goes. In the second match,
// once the power card is down and the battle is on, it plays like the built-in player.
class TutorialPlayer {
public:
    explicit TutorialPlayer(std::uint64_t seed);

    // Once a frame while the match runs.
    void Frame(Platform::World& world, HornRush::HR_PlayerScript& blue, HornRush::HR_PlayerScript& red);

    // Cards dragged where the hand showed.
    int HintsFollowed() const { return hintsFollowed_; }

    // With no hint to follow for this long (a hint missed, a lesson that never shows one), the
    // player stops waiting and plays as it sees fit.
    static constexpr int kPatienceFrames = 15 * 60;

private:
    bool FollowHint(Platform::World& world, HornRush::HR_PlayerScript& blue);
    static bool Drag(Platform::World& world, Platform::Node& from, Platform::Node& to);

    BuiltInPlayer freePlay_;
    int framesWithoutHint_ = 0;
    int hintsFollowed_ = 0;
};

}  // namespace HornRush::App

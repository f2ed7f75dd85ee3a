#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/random/Random.h"
#include "platform/scene/Math.h"

namespace Platform {
class Node;
class World;
}  // namespace Platform

namespace HornRush {
class HR_LaneScript;
class HR_PlayerScript;
class HR_SlotScript;
}  // namespace HornRush

namespace HornRush::App {

// A player without hands for one side of a match. It decides like the computer opponent (the
// power card when it can pay for it, else an affordable card in a random order; the lane where
// its own chain pushes hardest for the power card, else mostly the lane the other side last
// played, a free start place when that one is jammed; pauses that shorten as its health falls)
// and then plays the card as a person does: injected touches on the real widgets, either a tap on
// the card and a tap on the lane or a drag from the card to the lane.
class BuiltInPlayer {
public:
    BuiltInPlayer(bool isBlue, std::uint64_t seed);

    bool IsBlue() const { return isBlue_; }
    // Once a frame while the match runs.
    void Frame(Platform::World& world, HornRush::HR_PlayerScript& side, HornRush::HR_PlayerScript& opponent);

    // Cards played so far (gestures queued that reached a lane).
    int Plays() const { return plays_; }

private:
    void WatchOpponent(const HornRush::HR_PlayerScript& side, const HornRush::HR_PlayerScript& opponent);
    HornRush::HR_SlotScript* ChooseCard(const HornRush::HR_PlayerScript& side);
    Platform::Node* ChooseLane(const HornRush::HR_PlayerScript& side, const HornRush::HR_SlotScript& card);
    void Play(Platform::World& world, HornRush::HR_SlotScript& card, Platform::Node& target);
    int PauseFrames(const HornRush::HR_PlayerScript& side);

    bool isBlue_;
    Platform::Random random_;
    int waitFrames_ = 0;
    int plays_ = 0;
    // The side's lanes, looked up once (the player lives for one match), and the bulls seen per
    // lane, to notice where the other side plays: looked at again when either side has placed a
    // card since (the sides' placement counts, the only way a bull enters a lane).
    std::vector<const HornRush::HR_LaneScript*> lanes_;
    std::vector<std::size_t> bullsSeen_;
    int cardsPlacedSeen_ = -1;
    int opponentLastLane_ = -1;
};

}  // namespace HornRush::App

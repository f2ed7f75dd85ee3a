#pragma once

namespace Platform {

class World;

// The systems every run of the game has, in frame order: input (first in a frame), lane physics
// (in the fixed steps), audio and the keyboard's focus over the buttons. The game, the headless players and the test harness all build
// their World with this, so they run the same frame.
void AddStandardSystems(World& world);

}  // namespace Platform

#pragma once

namespace HornRush::App {

// What every simulated match reads the same way and never changes, read once by the simulator's
// coordinator before it forks its workers: the system's font configuration (about 80 files) and
// the bulls' skeletons. Each worker then shares them copy-on-write instead of reading its own for
// its first match. Nothing here reads a store or the card catalogue, which a worker's card changes
// go into, and no thread is left running: a fork copies only the thread that calls it.
class SimWarmUp {
public:
    SimWarmUp() = delete;

    static void Run();
};

}  // namespace HornRush::App

#pragma once

namespace Platform {

// Something that may hold a window close (the desktop's way to quit) to ask the player first:
// it shows its own prompt and quits through World::RequestQuit once the player agrees.
class CloseGuard {
public:
    virtual ~CloseGuard() = default;
    // True to keep the program running for now.
    virtual bool HoldClose() = 0;

protected:
    CloseGuard() = default;
    CloseGuard(const CloseGuard&) = default;
    CloseGuard& operator=(const CloseGuard&) = default;
};

}  // namespace Platform

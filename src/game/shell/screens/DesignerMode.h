#pragma once

namespace HornRush {

// The designer's switch (`--designer` on the command line): shows the rules screen's buttons that
// change a card's numbers on this device. Off for players.
class DesignerMode {
public:
    DesignerMode() = delete;

    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

private:
    static inline bool enabled_ = false;
};

}  // namespace HornRush

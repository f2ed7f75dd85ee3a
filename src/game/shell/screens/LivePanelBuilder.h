#pragma once

namespace Platform {
class Node;
}

namespace HornRush {

class HR_LivePanel;

// Builds the live button's panel over the main menu (hidden until opened). Layout numbers live
// here, in the 720 x 1280 interface.
class LivePanelBuilder {
public:
    LivePanelBuilder() = delete;
    static HR_LivePanel* Build(Platform::Node& parent);
};

}  // namespace HornRush

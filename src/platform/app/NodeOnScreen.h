#pragma once

#include <string>
#include <string_view>

namespace Platform {

class World;

// Where a named node shows on the screen, for whatever drives the game from outside as a person
// would (the web page's browser tests look here, then touch the canvas there). Read-only.
class NodeOnScreen {
public:
    // The shown node of that name (the index-th, in tree order) as a JSON object: the centre and
    // size of its touch box (or its position, with no size, when it takes no touches) in screen
    // pixels, and whether a finger on that centre reaches it. "null" when there is no such node.
    static std::string Describe(World& world, std::string_view name, int index = 0);
};

}  // namespace Platform

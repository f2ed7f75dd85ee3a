/*
 * Finds a shown node by name and reports its place on the screen as JSON. World positions go
 * through the main camera, and the input module's own raycast decides whether a touch would land.
 * The web build exports the same answer as a C function.
 */
#include "platform/app/NodeOnScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Platform {

std::string NodeOnScreen::Describe(World& world, std::string_view name, int index) {
    for (Node* node : world.FindAll(name)) {
        // The count goes down only for shown nodes, as the earlier tests skip the rest first. With
        // index 1, the first shown node lowers it to 0 and the second is described.
        if (!node->ActiveInHierarchy() || node->IsDestroying() || index-- > 0) {
            continue;
        }
        const Camera& camera = Camera::Main();
        const auto* collider = node->GetComponent<TouchCollider>();
        if (collider == nullptr) {
            const Vec2 at = camera.WorldToScreen(node->WorldPosition().XY());
            return fmt::format(R"({{"x":{:.1f},"y":{:.1f},"w":0,"h":0,"reachable":false}})", at.x, at.y);
        }
        const Rect box = collider->WorldBox();
        const Vec2 corner = camera.WorldToScreen({box.x, box.y});
        const Vec2 opposite = camera.WorldToScreen({box.XMax(), box.y + box.height});
        const Vec2 centre{(corner.x + opposite.x) / 2, (corner.y + opposite.y) / 2};
        // A different collider found at the centre makes this false, even when this one accepts
        // touches.
        const bool reachable = collider->Hittable() && Input::Instance().Raycast(world, centre) == collider;
        return fmt::format(R"({{"x":{:.1f},"y":{:.1f},"w":{:.1f},"h":{:.1f},"reachable":{}}})", centre.x,
                           centre.y, std::abs(opposite.x - corner.x), std::abs(opposite.y - corner.y),
                           reachable);
    }
    return "null";
}

}  // namespace Platform

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's door to it: Module.ccall('hr_node_on_screen', 'string', ['string', 'number'], [name, 0]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_node_on_screen(const char* name, int index) {
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static std::string answer;
    Platform::World* world = Platform::World::CurrentOrNull();
    answer = world != nullptr ? Platform::NodeOnScreen::Describe(*world, name, index) : "null";
    return answer.c_str();
}
#endif

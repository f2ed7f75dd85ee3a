/*
 * Packs a node's children into equal cells by writing their local positions. Start packs once;
 * later updates pack only while a mark is pending, so several marks before one update cost a
 * single pass. A pass reads the settings afresh.
 */
#include "platform/ui/Grid.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Node.h"

namespace Platform {

void Grid::Start() {
    Reposition();
}

void Grid::Update(float /*dt*/) {
    if (pending_) {
        Reposition();
    }
}

void Grid::Reposition() {
    pending_ = false;
    std::vector<Node*> items;
    for (Node* child : GetNode()->Children()) {
        if (!hideInactive || child->ActiveSelf()) {
            items.push_back(child);
        }
    }
    const int n = static_cast<int>(items.size());
    if (n == 0) {
        return;
    }
    const int perLine = maxPerLine > 0 ? maxPerLine : n;
    // Rounds up: 7 items at 3 per line make 3 lines, the last holding one.
    const int lines = (n + perLine - 1) / perLine;
    const int along = std::min(n, perLine);
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int cols = horizontal ? along : lines;
    const int rows = horizontal ? lines : along;
    Vec2 offset;
    if (centered) {
        // Cell centres span cols - 1 steps, so three columns of 100 start at x = -100.
        offset = {-(cols - 1) * cellSize.x * 0.5f, (rows - 1) * cellSize.y * 0.5f};
    }
    for (int i = 0; i < n; ++i) {
        const int line = i / perLine;
        const int slot = i % perLine;
        const int col = horizontal ? slot : line;
        const int row = horizontal ? line : slot;
        const Vec3 old = items[static_cast<std::size_t>(i)]->LocalPosition();
        items[static_cast<std::size_t>(i)]->SetLocalPosition(
            {offset.x + col * cellSize.x, offset.y - row * cellSize.y, old.z});
    }
}

}  // namespace Platform

/*
 * Packs a node's children into a table whose columns and rows fit their largest members. Each pass
 * measures the children first, then sums the block's size, then places them, since the centred
 * origin depends on the whole block. Start and a pending mark both lead to Reposition.
 */
#include "platform/ui/Table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

namespace Platform {
namespace {

// The scale counts by its absolute value, so a mirrored child still takes up room.
Vec2 SizeOf(const Node& node) {
    const Vec3 s = node.LocalScale();
    Vec2 size;
    if (auto* w = node.GetComponent<Widget>()) {
        size = w->Size();
    } else if (auto* c = node.GetComponent<TouchCollider>()) {
        size = c->Size();
    }
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

}  // namespace

void Table::Start() {
    Reposition();
}

void Table::Update(float /*dt*/) {
    if (pending_) {
        Reposition();
    }
}

void Table::Reposition() {
    pending_ = false;
    std::vector<Node*> items;
    for (Node* child : GetNode()->Children()) {
        if (!hideInactive || child->ActiveSelf()) {
            items.push_back(child);
        }
    }
    const int cols = std::max(columns, 1);
    const int n = static_cast<int>(items.size());
    // Rounds up, so 5 children in 2 columns take 3 rows; no children give no rows.
    const int rows = (n + cols - 1) / cols;
    std::vector<float> widths(static_cast<std::size_t>(cols), 0.0f);
    std::vector<float> heights(static_cast<std::size_t>(rows), 0.0f);
    for (int i = 0; i < n; ++i) {
        const Vec2 s = SizeOf(*items[static_cast<std::size_t>(i)]);
        widths[static_cast<std::size_t>(i % cols)] =
            std::max(widths[static_cast<std::size_t>(i % cols)], s.x);
        heights[static_cast<std::size_t>(i / cols)] =
            std::max(heights[static_cast<std::size_t>(i / cols)], s.y);
    }
    float total_w = 0;
    for (float w : widths) {
        total_w += w;
    }
    float total_h = 0;
    for (float h : heights) {
        total_h += h;
    }
    // Padding counts only between columns in use: 2 children in 4 columns get one gap.
    const int usedCols = std::min(n, cols);
    block_ = {total_w + padding.x * std::max(usedCols - 1, 0), total_h + padding.y * std::max(rows - 1, 0)};
    const Vec2 origin = centered ? Vec2{-block_.x * 0.5f, block_.y * 0.5f} : Vec2{};
    float y = origin.y;
    for (int r = 0; r < rows; ++r) {
        float x = origin.x;
        const float h = heights[static_cast<std::size_t>(r)];
        for (int c = 0; c < cols; ++c) {
            const int i = r * cols + c;
            const float w = widths[static_cast<std::size_t>(c)];
            if (i < n) {
                Node* item = items[static_cast<std::size_t>(i)];
                // Children are placed by their centres: widths 40 and 60 with padding 10, centred,
                // start at -55 and put the centres at -35 and 25.
                item->SetLocalPosition({x + w * 0.5f, y - h * 0.5f, item->LocalPosition().z});
            }
            x += w + padding.x;
        }
        y -= h + padding.y;
    }
}

}  // namespace Platform

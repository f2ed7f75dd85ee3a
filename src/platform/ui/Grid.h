#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

// Lays its active children out in equal cells: along a row (or a column) up to maxPerLine
// cells, then the next line below (or to the right). The first cell's centre sits at the
// node's origin, or the whole block is centred on it. Re-packs on Start, on Reposition(), and
// in the next update after MarkForReposition() (when children were added or hidden).
class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Vec2 cellSize{100.0f, 100.0f};
    int maxPerLine = 0;  // 0: one line
    Arrangement arrangement = Arrangement::Horizontal;
    bool centered = false;
    bool hideInactive = true;

    void Reposition();
    void MarkForReposition() { pending_ = true; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool pending_ = false;
};

}  // namespace Platform

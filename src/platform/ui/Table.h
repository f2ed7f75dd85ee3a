#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace Platform {

// Lays its active children out in rows of `columns`, each cell as wide as the widest child
// of its column and as tall as the tallest of its row (a child's size is its widget's, else
// its collider's), with padding between cells. Rows run downwards from the node's origin
// (the top-left corner of the block), or the block is centred on it. Re-packs like a Grid.
class Table : public Component {
public:
    int columns = 1;
    Vec2 padding{0.0f, 0.0f};
    bool centered = false;
    bool hideInactive = true;

    void Reposition();
    void MarkForReposition() { pending_ = true; }
    // The block's size after the last Reposition().
    Vec2 BlockSize() const { return block_; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool pending_ = false;
    Vec2 block_;
};

}  // namespace Platform

#pragma once

#include <memory>
#include <string>

#include "framework/scene/LayerCollisionCollection.h"

namespace Velmora {

// Reads a game's list of physics-layer pairs from the packaged resource
// "<game>/layercollision" (an array under "lcoll") and tells the physics engine to ignore
// collisions between the two layers of each pair (both ways).
class LayerCollisionManager {
public:
    static constexpr const char* RootField = "lcoll";
    static constexpr const char* FileName = "layercollision";

    static LayerCollisionManager& Instance();

    // An empty name, a missing or empty document, or one whose "lcoll" is not an array changes
    // nothing. A pair naming a layer the physics engine does not know is skipped (logged).
    void LoadLayerCollisonConfig(const std::string& game);

    const LayerCollisionCollection* CollisionConfig() const { return _collisionConfig.get(); }

private:
    LayerCollisionManager() = default;
    std::unique_ptr<LayerCollisionCollection> _collisionConfig;
};

}  // namespace Velmora

/*
 * Loads a game's list of layer pairs from a JSON resource and turns off collisions between the two
 * layers of each pair. A missing or empty document, or one without the pair array, leaves
 * everything as it was.
 */
#include "framework/scene/LayerCollisionManager.h"

#include "framework/util/Util.h"
#include "platform/log/Log.h"
#include "platform/physics/CollisionLayers.h"

namespace Velmora {

LayerCollisionManager& LayerCollisionManager::Instance() {
    static LayerCollisionManager manager;
    return manager;
}

void LayerCollisionManager::LoadLayerCollisonConfig(const std::string& game) {
    if (game.empty()) {
        return;
    }
    const std::string resource = game + "/" + FileName;
    const Orlo::Document doc = Orlo::Util::DeSerializeJsonDocFromResource(resource);
    if (!doc.IsObject() || doc.Empty()) {
        return;
    }
    const Platform::Json::Value* pairs = doc.Find(RootField);
    if (pairs == nullptr || !pairs->IsArray()) {
        return;
    }
    // An element that is neither an object nor null throws while the collection is being built,
    // before the held configuration is replaced or a layer pair is changed.
    _collisionConfig = std::make_unique<LayerCollisionCollection>(*pairs, game);
    auto& layers = Platform::Physics::CollisionLayers::Instance();
    for (const auto& mapping : *_collisionConfig->LayerMapping()) {
        const std::string name1 = mapping.Layer1().value_or("");
        const std::string name2 = mapping.Layer2().value_or("");
        const int layer1 = layers.NameToLayer(name1);
        const int layer2 = layers.NameToLayer(name2);
        // One unknown name skips only its own pair; the remaining pairs are still applied.
        if (layer1 < 0 || layer2 < 0) {
            Platform::Log::Warn("Layer collision pair '{}'/'{}' of {} names an unknown layer; skipped", name1,
                                name2, game);
            continue;
        }
        layers.IgnoreLayerCollision(layer1, layer2, true);
    }
}

}  // namespace Velmora

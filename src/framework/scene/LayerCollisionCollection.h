#pragma once

#include <memory>
#include <string>

#include "framework/lists/BaseCollection.h"
#include "framework/scene/LayerCollisonMapping.h"

namespace Velmora {

// The layer pairs of one game's configuration.
class LayerCollisionCollection : public Orlo::Core::BaseCollection<LayerCollisonMapping> {
public:
    LayerCollisionCollection(Platform::Json::Value itemArray, std::string gameName)
        : BaseCollection(std::move(itemArray),
                         [](const Orlo::Core::Document& doc) { return LayerCollisonMapping(doc); }),
          game(std::move(gameName)) {}

    // The items, as the collection holds them now.
    std::shared_ptr<const Items> LayerMapping() const { return GetEnumerator(); }

    std::string game;
};

}  // namespace Velmora

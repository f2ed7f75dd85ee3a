#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/core/IBaseConfig.h"

namespace Orlo::Core {

// The registry of every catalogue created through its Instance(). It only grows.
class BaseConfigManager {
public:
    BaseConfigManager() = delete;

    // A snapshot of the registry, in registration order.
    static std::vector<std::shared_ptr<IBaseConfig>> Configurations();
    // Appends the catalogue unless the very same object is registered already.
    static void AddConfiguration(std::shared_ptr<IBaseConfig> config);
    // The first registered catalogue with exactly this resource name, or null.
    static std::shared_ptr<IBaseConfig> GetConfiguration(std::string_view resourceName);
};

}  // namespace Orlo::Core

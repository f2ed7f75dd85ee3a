#include "framework/core/BaseConfigManager.h"

#include <algorithm>
#include <mutex>

namespace Orlo::Core {
namespace {

// Catalogues may be created on several threads at once, and each registers itself; the lock
// keeps the list whole and the "not yet registered" check honest.
struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<IBaseConfig>> configurations;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::vector<std::shared_ptr<IBaseConfig>> BaseConfigManager::Configurations() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.configurations;
}

void BaseConfigManager::AddConfiguration(std::shared_ptr<IBaseConfig> config) {
    if (!config) {
        return;
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.configurations.begin(), r.configurations.end(), config) == r.configurations.end()) {
        r.configurations.push_back(std::move(config));
    }
}

std::shared_ptr<IBaseConfig> BaseConfigManager::GetConfiguration(std::string_view resourceName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& config : r.configurations) {
        if (config->ResourceName() == resourceName) {
            return config;
        }
    }
    return nullptr;
}

}  // namespace Orlo::Core

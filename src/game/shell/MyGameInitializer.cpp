/*
 * Prepares what the game needs before a scene can rely on it: the install date first, then the
 * connector and the manager nodes. It can run again in each scene because every step first checks
 * whether its result already exists.
 */
#include "game/shell/MyGameInitializer.h"

#include "framework/storage/LocalStorage.h"
#include "framework/util/Util.h"
#include "game/shell/GameConfig.h"
#include "game/shell/LocalStorageKeys.h"

namespace HornRush {

namespace {

void CreateOnce(Platform::World& world, const NodeTemplate& nodeTemplate, const char* name) {
    if (world.Find(name) != nullptr || !nodeTemplate) {
        return;
    }
    if (Platform::Node* node = Instantiate(nodeTemplate, world)) {
        // The name is what the Find above looks for; without it a later scene would make a second
        // node.
        node->SetName(name);
        node->SetLocalPosition(Platform::Vec3::Zero());
    }
}

}  // namespace

void MyGameInitializer::Awake() {
    auto store = Orlo::Core::LocalStorage::GetLocalStorage(GameConfig::APP_NAME);
    if (!store->HasKey(LocalStorageKeys::INSTALLED_DATE)) {
        store->SetLong(LocalStorageKeys::INSTALLED_DATE, Orlo::Util::CurrentUTCTimestamp());
    }
    CreateOnce(GetWorld(), connectorTemplate, kConnectorName);
    CreateOnce(GetWorld(), gameManagerTemplate, kGameManagerName);
}

}  // namespace HornRush

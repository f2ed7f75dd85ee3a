#pragma once

#include <string>
#include <vector>

namespace Velmora {

// Maker-level store key lists that the stores themselves read.
class LocalStorageKeys {
public:
    // Keys whose values the store's hash covers. None in this game.
    static inline const std::vector<std::string> IMPORTANT_KEYS{};

    // Keys that an import of another store's map (DeserializeData) leaves out.
    static inline const std::vector<std::string> MIGRATION_KEYS_TO_IGNORE{
        "facebook_user_id", "facebook_access_token", "push_notification_token"};
};

}  // namespace Velmora

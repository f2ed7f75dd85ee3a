#pragma once

#include <string>

namespace HornRush {

// The addresses the settings screen opens and shares. They are deployment values: the settings
// file can name them ("links.store_page", "links.more_games"); the defaults are placeholders.
class ShareLinks {
public:
    ShareLinks() = delete;

    static constexpr const char* kStorePageSetting = "links.store_page";
    static constexpr const char* kMoreGamesSetting = "links.more_games";

    static std::string StorePage();
    static std::string MoreGames();

    static std::string ShareSubject() { return "Install and Play Horn Rush"; }
    // "Hey! Can you beat my score at Horn Rush?", a line break, an empty line, "Android : " and the
    // store page.
    static std::string ShareText();
};

}  // namespace HornRush

/*
 * Runs its checks in a fixed order and returns the message of the first one that fails; the UTF-8
 * check precedes the count and the font lookup, which both read the name as characters.
 */
#include "game/shell/PlayerNameRule.h"

#include "platform/json/Utf8.h"
#include "platform/render/FontLibrary.h"

namespace HornRush {

const char* PlayerNameRule::Problem(std::string_view name) {
    if (name.empty()) {
        return kEmptyName;
    }
    if (!Platform::Json::IsValidUtf8(name) || Platform::Json::HasControlCharacter(name)) {
        return kUnusableName;
    }
    // Characters are counted, not bytes.
    const std::size_t characters = Platform::Json::CountCharacters(name);
    if (characters < static_cast<std::size_t>(kMinCharacters)) {
        return kShortName;
    }
    if (characters > static_cast<std::size_t>(kMaxCharacters)) {
        return kLongName;
    }
    if (!Platform::FontLibrary::Instance().CanDraw(name)) {
        return kUndrawableName;
    }
    return nullptr;
}

}  // namespace HornRush

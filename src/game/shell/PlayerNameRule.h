#pragma once

#include <string_view>

namespace HornRush {

// What the avatar and nickname picker accepts as a player's name, in one place so that every way
// of giving a name (the picker, the command line) takes the same ones. Spaces count as typed and
// nothing is trimmed.
class PlayerNameRule {
public:
    static constexpr int kMinCharacters = 3;
    // The picker's text field stops there.
    static constexpr int kMaxCharacters = 16;

    static constexpr const char* kEmptyName = "Please enter a name!";
    static constexpr const char* kShortName = "Name must be more than 3 characters!";
    static constexpr const char* kLongName = "Name must be at most 16 characters!";
    // Broken UTF-8 or control characters: the profile could not keep such a name as text.
    static constexpr const char* kUnusableName = "Name has characters that cannot be used!";
    // A character none of the installed fonts has would show as a box everywhere the name is shown.
    static constexpr const char* kUndrawableName = "Name has characters the game cannot show!";

    // Nullptr when the name is accepted, else the picker's message saying why not.
    static const char* Problem(std::string_view name);
};

}  // namespace HornRush

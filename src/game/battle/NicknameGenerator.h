#pragma once

#include <string>

#include "framework/util/Util.h"
#include "platform/random/Random.h"

namespace HornRush {

// Random names for the computer opponent: a name from the packaged list "HornRush/NickNames" (an
// object whose "Names" member lists texts) followed directly by a number from 0 to 997.
// HR_Util's NickNamesJson and RandomNickname forward here.
class NicknameGenerator {
public:
    NicknameGenerator() = delete;

    static inline const std::string ResourceName = "HornRush/NickNames";

    // The nickname document, loaded anew on every call; null when the resource is missing or
    // unreadable.
    static Orlo::Document NickNamesJson();
    // A name drawn with a new generator seeded from the clock. The list is loaded on the first
    // call and kept for the process.
    static std::string RandomNickname();
    // The draw itself: first the number, then the index into the list's texts. A document without
    // names gives "Rival" followed by the number, so the versus screen never shows an empty name.
    static std::string RandomNicknameFrom(const Orlo::Document& nicknames, Platform::Random& random);

private:
    static inline Orlo::Document _Nicknames;
};

}  // namespace HornRush

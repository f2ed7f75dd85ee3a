#pragma once

#include <string>

namespace HornRush {

// The values of a card's "type".
class CardType {
public:
    static inline const std::string Bull = "bull";
    static inline const std::string Spell = "spell";
};

}  // namespace HornRush

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace HornRush {

// The numbers a card's stat may be given, by the rules screen's editor and by
// `horn-rush sim --set` alike. Inside them the physics stays sound (a bull's mass is its weight,
// a power card's boost is divided out again when it ends) and no sum of a match or of a report
// can overflow.
struct CardStatRange {
    std::string_view stat;  // as in the store key: "Weight" + "CDID_2"
    bool whole;             // the first four stats are whole numbers
    double lowest;
    double highest;
    bool zeroAllowed;
};

class CardStatLimits {
public:
    CardStatLimits() = delete;

    // Mana, Weight, Damage, Speed, MulForceValue and MulForceTime, in that order.
    static std::span<const CardStatRange> All();
    // The range of the stat; nullptr for a name that is none of them.
    static const CardStatRange* Find(std::string_view stat);
    static bool Allows(const CardStatRange& range, double value);
    // What is allowed, as a refusal says it: "Weight must be from 1 to 9999".
    static std::string Rule(const CardStatRange& range);
};

}  // namespace HornRush

/*
 * Gives the field names of a stored card one spelling in the code. The members are static inline,
 * so many source files can include the header and the program still has one string for each name.
 * A member's name and its text can differ, and it is the text that has to agree with the
 * catalogue.
 */
#pragma once

#include <string>

namespace HornRush {

// Key names of a card's document in "HornRush/Cards".
class CardKeyString {
public:
    static inline const std::string Id = "Id";
    static inline const std::string Type = "type";
    static inline const std::string SkeletonData = "skeletonData";
    static inline const std::string ImageGlow = "ImageGlow";
    static inline const std::string ImageNormal = "ImageNormal";
    static inline const std::string BullFullImage = "BullFullImage";
    static inline const std::string BlueImageName = "blueImageName";
    static inline const std::string RedImageName = "redImageName";
    static inline const std::string Details = "details";
    // This is the document's key, not the store's: the document says "mana", while an edit of the
    // same stat lives under a key such as "ManaCDID_2".
    static inline const std::string Mana = "mana";
    static inline const std::string Weight = "weight";
    static inline const std::string Damage = "damage";
    static inline const std::string Speed = "speed";
    static inline const std::string Force = "force";
    static inline const std::string Size = "size";
    static inline const std::string IsPowerCard = "ispc";
    static inline const std::string MulForceValue = "mfv";
    static inline const std::string MulForceTime = "mft";
    // Team fields come in pairs, so a new animation needs both a Blue_ and a Red_ entry.
    static inline const std::string Blue_Impact = "Blue_Impact";
    static inline const std::string Red_Impact = "Red_Impact";
    static inline const std::string Blue_Run1 = "Blue_Run1";
    static inline const std::string Red_Run1 = "Red_Run1";
    static inline const std::string Blue_Run2 = "Blue_Run2";
    static inline const std::string Red_Run2 = "Red_Run2";
    static inline const std::string Blue_Push1 = "Blue_Push1";
    static inline const std::string Red_Push1 = "Red_Push1";
    static inline const std::string Blue_Push2 = "Blue_Push2";
    static inline const std::string Red_Push2 = "Red_Push2";
    static inline const std::string Blue_Death = "Blue_Death";
    static inline const std::string Red_Death = "Red_Death";
};

}  // namespace HornRush

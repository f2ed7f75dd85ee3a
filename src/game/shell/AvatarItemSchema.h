#pragma once

namespace HornRush {

// Key names of an avatar record in "HornRush/Avatar".
struct AvatarItemSchema {
    static constexpr const char* Sort = "sort";
    static constexpr const char* Id = "id";
    static constexpr const char* Name = "nm";
    static constexpr const char* Image = "img";
    static constexpr const char* IsVisible = "isv";
    static constexpr const char* IsAi = "isai";
};

}  // namespace HornRush

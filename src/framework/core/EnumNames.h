#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Orlo::Core {

// The member names of an enumeration, for BaseModel::GetEnum<E>. Specialise it next to the enum:
//
//   template <> struct Orlo::Core::EnumNames<Mode> {
//       static constexpr std::array<std::pair<std::string_view, Mode>, 2> kValues{
//           {{"Easy", Mode::Easy}, {"Hard", Mode::Hard}}};
//   };
template <typename E>
struct EnumNames;

}  // namespace Orlo::Core

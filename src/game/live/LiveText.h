#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Forms of the short tokens live messages carry. Each check is strict: these texts end up in
// subjects and key names, so nothing outside the form may pass.
namespace HornRush::Live::LiveText {

// Lower-case hexadecimal of exactly `length` digits (tickets and room names).
bool IsHex(std::string_view text, std::size_t length);
// A fresh random hexadecimal token of `length` digits from the system's random source.
std::string RandomHex(std::size_t length);

// Program versions: digits separated by single dots, at most 16 characters ("1.300").
bool IsVersion(std::string_view text);

// Friend-room codes: 6 characters from an alphabet without look-alikes (no 0/O, 1/I/L), so a
// code read out loud is typed right.
inline constexpr std::size_t kRoomCodeLength = 6;
inline constexpr std::string_view kRoomCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
bool IsRoomCode(std::string_view text);
std::string RandomRoomCode();
// What a person typed, as a code: upper-cased, spaces and dashes dropped; empty when it cannot be one.
std::string NormaliseRoomCode(std::string_view typed);

}  // namespace HornRush::Live::LiveText

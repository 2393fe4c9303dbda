// The words of task lines: the boolean words of every version, and the schedule words as versions
// 3 and 4 read them.
#pragma once
#include <cstdint>
#include <string_view>

namespace halvex {

// "TRUE" for true, "FALSE" for false.
constexpr std::string_view BoolToWord(bool value) { return value ? "TRUE" : "FALSE"; }

// True exactly for "TRUE" once the ASCII letters are upper-cased; no blanks are trimmed.
bool WordToBool(std::string_view word);

// The kind of a schedule word as versions 3 and 4 read it: ASCII letters upper-cased, nothing
// trimmed, compared whole with ONCE, DAILY, WEEKLY, MONTHLY and TIMER; anything else gives 0.
std::uint8_t OldScheduleKindFromWord(std::string_view word);

}  // namespace halvex

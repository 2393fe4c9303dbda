// The readings of whole and real numbers from the fields of version 3 and 4 lines.
#pragma once
#include <cstdint>
#include <string_view>

namespace halvex {

// Blanks, an optional sign, then decimal digits (-2147483648 to 2147483647) or "$", "x", "X",
// "0x", "0X" and hexadecimal digits that fit in 32 bits (taken as a 32-bit pattern, negated by
// "-"), then nothing else. False, with `value` untouched, for anything else.
bool ReadWholeNumber(std::string_view text, std::int32_t& value);

// The same grammar read byte by byte, for every text: ReadWholeNumber takes a shorter way for
// one to nine plain digits first, and must agree with it.
bool ReadWholeNumberByGrammar(std::string_view text, std::int32_t& value);

// Blanks, an optional sign, digits with at most one `decimalSeparator` (at least one digit or the
// separator), an optional exponent ("E" or "e", optional sign, digits read while below 500), then
// blanks. The nearest double; a value beyond the range of a double is unreadable, one too small
// for it reads as zero. False, with `value` untouched, for anything else.
bool ReadRealNumber(std::string_view text, char decimalSeparator, double& value);

}  // namespace halvex

// New task identifiers: a GUID written in the 38-character registry form,
// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, hexadecimal digits upper case.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

inline constexpr std::size_t kGuidTextLength = 38;

// The text of a GUID in its stored layout: Data1, Data2 and Data3 little-endian, each written as a
// number, then the eight bytes of Data4 in order.
std::string GuidText(const std::array<std::uint8_t, 16>& bytes);

// True when `text` has the 38-character registry form with upper-case hexadecimal digits.
bool IsGuidText(std::string_view text);

// A new GUID from the system (CoCreateGuid on Windows, the random source elsewhere). Throws
// ConvertError when the system cannot make one.
std::string NewGuidText();

// The same, written into `text` so that its buffer is reused.
void AssignNewGuidText(std::string& text);

}  // namespace halvex

// TrimErrorText: a system's error message made ready to quote after our own sentence.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// `text` without what trails it: blanks, line breaks and other control bytes, and full stops, in
// any mix ("Access denied.\r\n" gives "Access denied"). Nothing else changes.
std::string TrimErrorText(std::string_view text);

}  // namespace halvex

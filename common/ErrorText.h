// TrimErrorText and ErrnoText: a system's error message made ready to quote after our own sentence.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// `text` without what trails it: blanks, line breaks and other control bytes, and full stops, in
// any mix ("Access denied.\r\n" gives "Access denied"). Nothing else changes.
std::string TrimErrorText(std::string_view text);

// The C runtime's text for an errno value, trimmed. On Windows too an errno value is not a system
// error code: the two number their errors differently (28 is "no space" to one, "out of paper" to
// the other).
std::string ErrnoText(int code);

}  // namespace halvex

// The boolean words of task lines: "TRUE" and "FALSE".
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// "TRUE" for true, "FALSE" for false.
constexpr std::string_view BoolToWord(bool value) { return value ? "TRUE" : "FALSE"; }

// True exactly for "TRUE" once the ASCII letters are upper-cased; no blanks are trimmed.
bool WordToBool(std::string_view word);

// True when `word`, its ASCII letters upper-cased, is `upperWord`: how the readers know a boolean or
// schedule word, as opposed to one they replace by a default.
bool IsWordIgnoringCase(std::string_view word, std::string_view upperWord);

// Upper-cases the ASCII letters a to z only; every other byte stays as it is.
std::string AsciiUpper(std::string_view text);

}  // namespace halvex

// ASCII letter case: a to z and A to Z only, every other byte as it is, whatever the locale. The
// stored words of task lists, the setup switches and, in the portable build, the AM and PM
// designators are compared this way. Windows file names are not: they ignore case beyond ASCII.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// True when `a` and `b` are the same once their ASCII letters are upper-cased. Compared in place:
// every word field of every old task line passes through here.
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace halvex

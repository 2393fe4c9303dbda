// The boolean words of task lines.
#include "BoolWords.h"

namespace halvex {

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool WordToBool(std::string_view word) {
  // Compared in place: every field of every old line passes through here.
  static constexpr char kTrue[] = "TRUE";
  if (word.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = word[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kTrue[i]) return false;
  }
  return true;
}

}  // namespace halvex

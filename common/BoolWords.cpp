// The boolean words of task lines.
#include "BoolWords.h"

namespace halvex {

const char* BoolToWord(bool value) { return value ? "TRUE" : "FALSE"; }

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool WordToBool(std::string_view word) { return word.size() == 4 && AsciiUpper(word) == "TRUE"; }

}  // namespace halvex

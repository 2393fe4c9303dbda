// The boolean words of task lines.
#include "BoolWords.h"

namespace halvex {

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsWordIgnoringCase(std::string_view word, std::string_view upperWord) {
  // Compared in place: every field of every old line passes through here.
  if (word.size() != upperWord.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upperWord[i]) return false;
  }
  return true;
}

bool WordToBool(std::string_view word) { return IsWordIgnoringCase(word, "TRUE"); }

}  // namespace halvex

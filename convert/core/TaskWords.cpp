// The words of task lines, read in any ASCII letter case.
#include "TaskWords.h"

#include <cstddef>

namespace halvex {
namespace {

// True when `word` is `lowerLetters` (ASCII letters only) in any letter case. Setting bit 5 of a
// byte lower-cases a letter, and only the two cases of a letter give that lower-case letter, so
// each byte takes one OR and one compare, in a loop of fixed length: every word field of every old
// task line passes here.
template <std::size_t N>
bool SameLettersIgnoringCase(std::string_view word, const char (&lowerLetters)[N]) {
  if (word.size() != N - 1) return false;
  unsigned differ = 0;
  for (std::size_t i = 0; i < N - 1; ++i)
    differ |= static_cast<unsigned char>(word[i] | 0x20) ^ static_cast<unsigned char>(lowerLetters[i]);
  return differ == 0;
}

}  // namespace

bool WordToBool(std::string_view word) { return SameLettersIgnoringCase(word, "true"); }

std::uint8_t OldScheduleKindFromWord(std::string_view word) {
  if (SameLettersIgnoringCase(word, "daily")) return 1;
  if (SameLettersIgnoringCase(word, "weekly")) return 2;
  if (SameLettersIgnoringCase(word, "monthly")) return 3;
  if (SameLettersIgnoringCase(word, "timer")) return 4;
  return 0;  // "ONCE", and any word unknown
}

}  // namespace halvex

// The words of task lines, read in any ASCII letter case.
#include "TaskWords.h"

#include "AsciiCase.h"

namespace halvex {

bool WordToBool(std::string_view word) { return SameIgnoringAsciiCase(word, "TRUE"); }

std::uint8_t OldScheduleKindFromWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"ONCE", "DAILY", "WEEKLY", "MONTHLY", "TIMER"};
  for (std::uint8_t kind = 0; kind < 5; ++kind)
    if (SameIgnoringAsciiCase(word, kWords[kind])) return kind;
  return 0;
}

}  // namespace halvex

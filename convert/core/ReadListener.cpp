// The names of the reading events, as a report prints them.
#include "ReadListener.h"

#include "AsciiCase.h"

namespace halvex {

std::string_view ReadEventName(ReadEvent event) {
  switch (event) {
    case ReadEvent::kNotUnscrambled: return "not-unscrambled";
    case ReadEvent::kDefault: return "default";
    case ReadEvent::kCarriedOver: return "carried-over";
    case ReadEvent::kStoppedEarly: return "stopped-early";
    case ReadEvent::kRepeated: return "repeated";
    case ReadEvent::kCutAtNul: return "cut-at-nul";
    case ReadEvent::kBlanked: return "blanked";
    case ReadEvent::kByteOrderMark: return "byte-order-mark";
  }
  // Every enumerator returns above, so only a value cast from some other number gets here.
  return "unknown";
}

void ReportUnknownWord(const LineReporter& report, int field, std::string_view word, std::string_view knownWord) {
  // The caller tests `report` first, since calling it goes straight through the listener pointer.
  // With "false" as the known word, "FALSE" reports nothing and "no" reports kDefault.
  if (!word.empty() && !SameIgnoringAsciiCase(word, knownWord)) report(ReadEvent::kDefault, field, word);
}

}  // namespace halvex

// What reading a stored line did in place of taking its text as it stands. The old formats hide
// damage on purpose (a field that cannot be read takes a default or the line before's value), so
// the readers tell a listener each time; with no listener they only test a null pointer, and only
// on the paths where they guess.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvex {

enum class ReadEvent : std::uint8_t {
  kNotUnscrambled,  // a version 3 line that did not unscramble; text: the scrambler's error text
  kDefault,         // a field read as its default; field and its text
  kCarriedOver,     // an empty version 3 field that keeps the line before's value; field
  kStoppedEarly,    // a version 4 line read only up to `field`; text: that field's item, if any
  kRepeated,        // an empty line: the task before is written again
  kCutAtNul,        // a NUL ended the list in this line; text: what was ignored after it
  kBlanked,         // a text whose CR, LF or NUL bytes are written as blanks; field and its text
  kByteOrderMark,   // the list begins with a UTF-8 byte-order mark, which field 1 keeps as text
};
inline constexpr int kReadEventCount = 8;

// The event's name in a report: "not-unscrambled", "default", "carried-over", "stopped-early",
// "repeated", "cut-at-nul", "blanked", "byte-order-mark".
std::string_view ReadEventName(ReadEvent event);

class ReadListener {
 public:
  virtual ~ReadListener() = default;
  // `lineIndex` counts the list's lines from 0. `field` is numbered as in the line's own version,
  // 0 when the event concerns the whole line. `text` lives only for the call.
  virtual void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) = 0;
};

// Where the reading of one line reports: nowhere when `listener` is null.
struct LineReporter {
  ReadListener* listener = nullptr;
  std::size_t lineIndex = 0;

  explicit operator bool() const { return listener != nullptr; }
  void operator()(ReadEvent event, int field = 0, std::string_view text = {}) const {
    listener->OnReadEvent(lineIndex, event, field, text);
  }
};

// Reports a boolean or schedule word that read as its default, `knownWord`, though it is not that
// word: an empty word is no guess, and "false" or "Once" are the words themselves.
void ReportUnknownWord(const LineReporter& report, int field, std::string_view word, std::string_view knownWord);

}  // namespace halvex

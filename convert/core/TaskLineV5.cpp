// The version 5 line: 28 items, appended one by one to the line with the comma-text quoting rules.
#include "TaskLineV5.h"

#include "BoolWords.h"
#include "CommaText.h"
#include "GuidText.h"
#include "NumberText.h"
#include "Scrambler.h"
#include "TaskList.h"

namespace halvex {

std::string_view KindWord(std::uint8_t kind) {
  static constexpr std::string_view kWords[] = {"Once", "Daily", "Weekly", "Monthly", "Timer", "Manually"};
  return kind <= kKindManually ? kWords[kind] : kWords[0];
}

std::uint8_t OldScheduleKindFromWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"ONCE", "DAILY", "WEEKLY", "MONTHLY", "TIMER"};
  if (word.size() < 4 || word.size() > 7) return 0;
  char upper[7];
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view key(upper, word.size());
  for (std::uint8_t kind = 0; kind < 5; ++kind)
    if (key == kWords[kind]) return kind;
  return 0;
}

void SetFieldsNewInVersion5(TBackUp5& d) {
  AssignNewGuidText(d.Id);
  d.Flag19 = false;
  d.Text20.clear();
  d.Number21 = 21;
  d.Text22.clear();
  d.Text23.clear();
  d.Text24.clear();
  d.Flag25 = false;
  d.Number26 = 0;
  d.Float27 = 0.0;
  d.Byte28 = 0;
}

void AppendV5Line(const TBackUp5& r, std::string_view fieldKey, char decimalSeparator, std::string& buffer) {
  CommaTextWriter out(buffer);
  // Words and whole numbers never need quotes; a real number does only when its separator does.
  char number[32];
  auto real = [&](double value) {
    const std::size_t n = FormatRealNumber(number, value, decimalSeparator);
    out.Item(std::string_view(number, n));
  };
  // A list is cut into lines at CR, LF and NUL when it is loaded, and a NUL ends the whole list:
  // a text holding one (an old line can unscramble to any byte) would split its task in two or
  // lose every task after it. Such bytes are written as blanks.
  std::string safe;
  auto text = [&](const std::string& value) {
    if (FindLineEnd(value, 0) == value.size()) {
      out.Item(value);
      return;
    }
    safe = value;
    for (char& c : safe)
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    out.Item(safe);
  };
  auto whole = [&](std::int64_t value) { out.PlainItem(std::string_view(number, FormatWholeNumber(number, value))); };
  text(r.Text1);
  text(r.Text2);
  text(r.Text3);
  out.PlainItem(KindWord(r.ScheduleKind));
  out.PlainItem(BoolToWord(r.Flag5));
  out.PlainItem(BoolToWord(r.Flag6));
  out.PlainItem(BoolToWord(r.Flag7));
  out.PlainItem(BoolToWord(r.Flag8));
  out.PlainItem(BoolToWord(r.Flag9));
  out.PlainItem(BoolToWord(r.Flag10));
  text(r.Text11);
  real(r.DateTime);
  whole(r.Byte13);
  whole(r.Byte14);
  whole(r.Number15);
  text(r.Text16);
  text(r.Text17);
  text(r.Id);
  out.PlainItem(BoolToWord(r.Flag19));
  text(r.Text20);
  whole(r.Number21);
  text(r.Text22);
  std::string scrambled;
  Scramble(r.Text23, fieldKey, scrambled);
  out.Item(scrambled);
  text(r.Text24);
  out.PlainItem(BoolToWord(r.Flag25));
  whole(r.Number26);
  real(r.Float27);
  whole(r.Byte28);
}

void FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator, std::string& line) {
  line.clear();
  AppendV5Line(record, fieldKey, decimalSeparator, line);
}

std::string FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator) {
  std::string line;
  FormatV5Line(record, fieldKey, decimalSeparator, line);
  return line;
}

}  // namespace halvex

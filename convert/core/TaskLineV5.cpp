// The version 5 line: 28 items written in place, with the comma-text quoting rules, into a line
// sized once for the worst case.
#include "TaskLineV5.h"

#include "CommaText.h"
#include "GuidText.h"
#include "NumberText.h"
#include "Scrambler.h"
#include "TaskList.h"
#include "TaskWords.h"

namespace halvex {

std::string_view KindWord(std::uint8_t kind) {
  static constexpr std::string_view kWords[] = {"Once", "Daily", "Weekly", "Monthly", "Timer", "Manually"};
  return kind <= kKindManually ? kWords[kind] : kWords[0];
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
  // Field 23 is scrambled first, into a block of its own; an empty key (which gives an error text)
  // or a very long one goes through a string instead.
  char block[256];
  std::string blockTooSmall;
  std::string_view scrambled;
  const std::uint32_t scrambleNumber = DrawScrambleNumber();
  if (const std::size_t length = ScrambledLength(r.Text23.size(), fieldKey.size(), scrambleNumber);
      !fieldKey.empty() && length <= sizeof block) {
    scrambled = std::string_view(
        block, static_cast<std::size_t>(WriteScrambled(block, r.Text23, fieldKey, scrambleNumber) - block));
  } else {
    ScrambleWithNumber(r.Text23, fieldKey, scrambleNumber, blockTooSmall);
    scrambled = blockTooSmall;
  }

  // The line is sized once for the worst case and written in place: 28 commas, 9 words of at most
  // 8 bytes, 5 whole numbers, 2 real numbers (quoted when the separator must be), and the texts.
  constexpr std::size_t kFixedBound = 28 + 9 * 8 + 5 * kNumberTextMax + 2 * MaxWrittenItemSize(kNumberTextMax);
  std::size_t bound = kFixedBound + MaxWrittenItemSize(scrambled.size());
  for (const std::string* text :
       {&r.Text1, &r.Text2, &r.Text3, &r.Text11, &r.Text16, &r.Text17, &r.Id, &r.Text20, &r.Text22, &r.Text24})
    bound += MaxWrittenItemSize(text->size());
  const std::size_t start = buffer.size();
  buffer.resize(start + bound);
  char* out = buffer.data() + start;

  bool first = true;
  auto item = [&](std::string_view value) {
    if (!first) *out++ = ',';
    first = false;
    out = WriteCommaTextItem(out, value);
  };
  char number[kNumberTextMax];
  auto real = [&](double value) { item(std::string_view(number, FormatRealNumber(number, value, decimalSeparator))); };
  auto whole = [&](std::int64_t value) { item(std::string_view(number, FormatWholeNumber(number, value))); };
  // A list is cut into lines at CR, LF and NUL when it is loaded, and a NUL ends the whole list:
  // a text holding one (an old line can unscramble to any byte) would split its task in two or
  // lose every task after it. Such bytes are written as blanks.
  auto text = [&](const std::string& value) {
    if (FindLineEnd(value, 0) == value.size()) return item(value);
    std::string safe = value;
    for (char& c : safe)
      if (IsLineEnd(static_cast<unsigned char>(c))) c = ' ';
    item(safe);
  };
  text(r.Text1);
  text(r.Text2);
  text(r.Text3);
  item(KindWord(r.ScheduleKind));
  for (const bool flag : {r.Flag5, r.Flag6, r.Flag7, r.Flag8, r.Flag9, r.Flag10}) item(BoolToWord(flag));
  text(r.Text11);
  real(r.DateTime);
  whole(r.Byte13);
  whole(r.Byte14);
  whole(r.Number15);
  text(r.Text16);
  text(r.Text17);
  text(r.Id);
  item(BoolToWord(r.Flag19));
  text(r.Text20);
  whole(r.Number21);
  text(r.Text22);
  item(scrambled);
  text(r.Text24);
  item(BoolToWord(r.Flag25));
  whole(r.Number26);
  real(r.Float27);
  whole(r.Byte28);
  buffer.resize(static_cast<std::size_t>(out - buffer.data()));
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

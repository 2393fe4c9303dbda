// The version 5 line: 28 items written in place, with the comma-text quoting rules, into a line
// sized once for the worst case.
#include "TaskLineV5.h"

#include <algorithm>

#include "ByteScan.h"
#include "CommaText.h"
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

void AppendV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator, const CodePage& page,
                  std::string& buffer) {
  // Field 23 is scrambled first, into a block of its own; an empty key (which gives an error text)
  // or a very long one goes through a string instead.
  char block[256];
  std::string blockTooSmall;
  std::string_view scrambled;
  const std::uint32_t scrambleNumber = DrawScrambleNumber();
  if (const std::size_t length = ScrambledLength(record.Text23.size(), fieldKey.size(), scrambleNumber);
      !fieldKey.empty() && length <= sizeof block) {
    scrambled = std::string_view(
        block, static_cast<std::size_t>(WriteScrambled(block, record.Text23, fieldKey, scrambleNumber) - block));
  } else {
    ScrambleWithNumber(record.Text23, fieldKey, scrambleNumber, blockTooSmall);
    scrambled = blockTooSmall;
  }

  // The line is sized once for the worst case and written in place: 28 commas, 9 words of at most
  // 8 bytes, 5 whole numbers, 2 real numbers (quoted when the separator must be), and the texts.
  constexpr std::size_t kFixedBound = 28 + 9 * 8 + 5 * kNumberTextMax + 2 * MaxWrittenItemSize(kNumberTextMax);
  std::size_t bound = kFixedBound + MaxWrittenItemSize(scrambled.size());
  for (const std::string* text : {&record.Text1, &record.Text2, &record.Text3, &record.Text11, &record.Text16,
                                  &record.Text17, &record.Id, &record.Text20, &record.Text22, &record.Text24})
    bound += MaxWrittenItemSize(text->size());
  const std::size_t start = buffer.size();
  buffer.resize(start + bound);
  char* out = buffer.data() + start;

  // Each item is written with the comma after it; the last comma is taken back at the end.
  auto item = [&](std::string_view value) {
    out = WriteCommaTextItem(out, value, page);
    *out++ = ',';
  };
  // Words and whole numbers ("-" and digits) never need quotes, and neither does a real number
  // unless its decimal separator does: they are written straight into the line.
  auto word = [&](std::string_view value) {
    out = std::copy_n(value.data(), value.size(), out);
    *out++ = ',';
  };
  auto flag = [&](bool value) {
    // Each word a copy of a fixed size, which the compiler turns into single stores.
    value ? word(BoolToWord(true)) : word(BoolToWord(false));
  };
  auto whole = [&](std::int64_t value) {
    out += FormatWholeNumber(out, value);
    *out++ = ',';
  };
  const bool separatorNeedsQuotes = IsCommaTextSpecial(static_cast<unsigned char>(decimalSeparator));
  auto real = [&](double value) {
    if (separatorNeedsQuotes) {
      char number[kNumberTextMax];
      return item(std::string_view(number, FormatRealNumber(number, value, decimalSeparator)));
    }
    out += FormatRealNumber(out, value, decimalSeparator);
    *out++ = ',';
  };
  // A list is cut into lines at CR, LF and NUL when it is loaded, and a NUL ends the whole list:
  // a text holding one (an old line can unscramble to any byte) would split its task in two or
  // lose every task after it. Such bytes are written as blanks.
  auto text = [&](const std::string& value) {
    // One scan settles the usual text: no byte in it needs quotes or ends a line. The others are
    // written on from the byte it stopped at.
    const std::size_t first = FindCommaTextSpecialOrNul(value.data(), 0, value.size());
    if (first == value.size()) {
      out += value.copy(out, value.size());
    } else {
      out = WriteCommaTextItemBlankingLineEnds(out, value, first, page);
    }
    *out++ = ',';
  };
  text(record.Text1);
  text(record.Text2);
  text(record.Text3);
  word(KindWord(record.ScheduleKind));
  for (const bool value : {record.Flag5, record.Flag6, record.Flag7, record.Flag8, record.Flag9, record.Flag10})
    flag(value);
  text(record.Text11);
  real(record.DateTime);
  whole(record.Byte13);
  whole(record.Byte14);
  whole(record.Number15);
  text(record.Text16);
  text(record.Text17);
  text(record.Id);
  flag(record.Flag19);
  text(record.Text20);
  whole(record.Number21);
  text(record.Text22);
  item(scrambled);
  text(record.Text24);
  flag(record.Flag25);
  whole(record.Number26);
  real(record.Float27);
  whole(record.Byte28);
  --out;  // the comma after the last item
  buffer.resize(static_cast<std::size_t>(out - buffer.data()));
}

void FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator, const CodePage& page,
                  std::string& line) {
  line.clear();
  AppendV5Line(record, fieldKey, decimalSeparator, page, line);
}

std::string FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator,
                         const CodePage& page) {
  std::string line;
  FormatV5Line(record, fieldKey, decimalSeparator, page, line);
  return line;
}

}  // namespace halvex

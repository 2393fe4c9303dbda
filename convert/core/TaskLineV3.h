// The version 3 task line: the unscrambled text cut at "-*-*-" into TBackUp3, and TBackUp3 mapped
// onto TBackUp5.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "LocaleValues.h"
#include "ReadListener.h"
#include "TaskLineV5.h"

namespace halvex {

// One task as read from a version 3 line. Members in the stored declaration order, which is not
// the order of the fields.
struct TBackUp3 {
  std::string Text1;
  bool Flag7 = false;
  std::string Text2;
  bool Flag11 = false;
  std::uint8_t ScheduleKind = 0;  // field 8
  bool Flag6 = false;
  double Date3 = 0.0;
  double Time10 = 0.0;
  std::int16_t Number5 = 0;
  std::int16_t Number4 = 0;
  std::int32_t Number9 = 0;
  bool Flag12 = false;
  bool Flag13 = false;
  bool Flag14 = false;
  bool Flag15 = false;
  std::string Text16;
  std::string Text17;
};

// The field separator of a plain version 3 line.
inline constexpr std::string_view kV3FieldSeparator = "-*-*-";

// Reads a plain (unscrambled) line into `record`. An empty text changes nothing; the date, the
// time and the numbers change only when their fields are not empty. Throws ConvertError only when
// the date cannot be read. Two-digit years are placed around `currentYear`. Defaults, fields kept
// from the line before and an empty text are told to `report`.
void ParseV3Line(std::string_view text, TBackUp3& record, const LocaleValues& locale, int currentYear,
                 LineReporter report = {});

// The schedule kind of a version 3 word (0 to 4; anything unknown is 0).
std::uint8_t V3KindFromWord(std::string_view word);

// Sets every member of `destination` from `source`, with a new Id. Throws ConvertError when no new
// Id can be made.
void MapV3ToV5(const TBackUp3& source, TBackUp5& destination);

}  // namespace halvex

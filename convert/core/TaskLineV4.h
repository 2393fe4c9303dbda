// The version 4 task line: 17 comma-text items read into TBackUp4, and TBackUp4 mapped onto
// TBackUp5.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LocaleValues.h"
#include "ReadListener.h"
#include "TaskLineV5.h"

namespace halvex {

// One task as read from a version 4 line. Each member has the name of the TBackUp5 member it
// becomes.
struct TBackUp4 {
  std::string Text1;  // field 1 with a double quote added at each end
  std::string Text2;
  std::string Text3;
  std::uint8_t ScheduleKind = 0;
  bool Flag5 = false;
  bool Flag6 = false;
  bool Flag7 = false;
  bool Flag8 = false;
  bool Flag9 = false;
  bool Flag10 = false;
  std::string Text11;
  double DateTime = 0.0;
  std::uint8_t Byte13 = 0;
  std::uint8_t Byte14 = 0;
  std::int32_t Number15 = 0;
  std::string Text16;
  std::string Text17;
};

// Buffers that ParseV4Line reuses from line to line.
struct V4LineScratch {
  std::vector<std::string_view> items;
  std::string arena;
};

// Reads `line` into `record` field by field, in the caller's buffers. The first missing item or
// unreadable number ends the reading silently; that field and all later ones keep what the record
// held. Never fails. An empty line, a reading that stops early and a schedule or boolean word read
// as its default are told to `report`.
void ParseV4Line(std::string_view line, TBackUp4& record, const LocaleValues& locale, const CodePage& page,
                 V4LineScratch& scratch, LineReporter report = {});

// The schedule kind of a version 4 word (0 to 4; anything unknown, "MANUALLY" included, is 0).
std::uint8_t V4KindFromWord(std::string_view word);

// Sets every member of `destination`: fields 1 to 17 from `source`, a new Id, and the fixed values
// of the fields that version 4 lacks. Throws ConvertError when no new Id can be made.
void MapV4ToV5(const TBackUp4& source, TBackUp5& destination);

}  // namespace halvex

// The version 5 task line: the TBackUp5 record and FormatV5Line, which writes it as 28 comma-text
// items with its schedule words (TaskWords.h reads those of versions 3 and 4).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePage.h"

namespace halvex {

// One task in version 5 form. Members in the stored declaration order; the number in a name is
// the line field that the member holds.
struct TBackUp5 {
  std::string Id;  // field 18, a 38-character GUID text, drawn anew for each line written
  std::string Text3;
  std::string Text1;
  std::string Text2;
  bool Flag19 = false;
  std::string Text20;
  std::int32_t Number21 = 0;
  std::string Text22;
  std::string Text23;  // written scrambled with the field key
  std::string Text24;
  std::uint8_t ScheduleKind = 0;  // field 4
  bool Flag5 = false;
  bool Flag6 = false;
  bool Flag7 = false;
  bool Flag8 = false;
  bool Flag25 = false;
  std::uint32_t Number26 = 0;
  bool Flag9 = false;
  bool Flag10 = false;
  std::string Text11;
  double DateTime = 0.0;  // field 12, an OLE Automation date
  std::uint8_t Byte13 = 0;
  std::uint8_t Byte14 = 0;
  std::uint32_t Number15 = 0;
  std::string Text16;
  std::string Text17;
  double Float27 = 0.0;
  std::uint8_t Byte28 = 0;
};

// Schedule kinds: 0 once, 1 daily, 2 weekly, 3 monthly, 4 timer, 5 manually.
inline constexpr std::uint8_t kKindManually = 5;

// The schedule word of a kind; "Once" for any kind above 5.
std::string_view KindWord(std::uint8_t kind);

// Sets the members of the fields that versions 3 and 4 do not know (19 to 28) to their fixed
// values. Field 18, the Id, is drawn when the line is written (ConversionRun::AppendRecord).
void SetFieldsNewInVersion5(TBackUp5& record);

// The version 5 line of a record, without a line end. CR, LF and NUL inside a text are written as
// blanks, since a saved list would break at them. Field 23 is scrambled with `fieldKey`, so
// the same record gives a different line on each call. `decimalSeparator` is the one of the
// user's regional settings.
std::string FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator,
                         const CodePage& page);

// The same, replacing `line` so that a caller in a loop keeps its buffer.
void FormatV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator, const CodePage& page,
                  std::string& line);

// The same, appending the line to `buffer` (a writer gathering many lines in one buffer).
void AppendV5Line(const TBackUp5& record, std::string_view fieldKey, char decimalSeparator, const CodePage& page,
                  std::string& buffer);

}  // namespace halvex

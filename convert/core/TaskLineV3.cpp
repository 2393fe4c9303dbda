// The version 3 line. The text is cut at "-*-*-" with the stored format's quirk: a missing
// separator still drops four characters from the front of what remains.
#include "TaskLineV3.h"

#include <type_traits>

#include "DateReading.h"
#include "NumberReading.h"
#include "TaskWords.h"
#include "TimeReading.h"

namespace halvex {
namespace {

constexpr std::int32_t kDefaultSmallNumber = 1;  // fields 4 and 5
constexpr std::int32_t kDefaultNumber9 = 1140;
constexpr double kDefaultTime = 0.875;  // 21:00

// The text of the next field, cut from the front of `rest`.
std::string_view CutField(std::string_view& rest) {
  const std::size_t at = rest.find(kV3FieldSeparator);
  if (at == std::string_view::npos) {
    rest.remove_prefix(rest.size() < 4 ? rest.size() : 4);
    return {};
  }
  const std::string_view field = rest.substr(0, at);
  rest.remove_prefix(at + kV3FieldSeparator.size());
  return field;
}

}  // namespace

void ParseV3Line(std::string_view text, TBackUp3& r, const LocaleValues& locale, int currentYear, LineReporter report) {
  if (text.empty()) {
    if (report) report(ReadEvent::kRepeated);
    return;
  }
  std::string_view rest = text;
  // The rare paths: a field that keeps the line before's value, or that is read as a default.
  auto kept = [&](int field) {
    if (report) report(ReadEvent::kCarriedOver, field);
  };
  auto whole = [&](int field, std::string_view value, std::int32_t fallback) {
    std::int32_t number = 0;
    if (ReadWholeNumber(value, number)) return number;
    if (report) report(ReadEvent::kDefault, field, value);
    return fallback;
  };
  // A number field; an empty one keeps the line before's value.
  auto number = [&](int field, std::string_view value, auto& target, std::int32_t fallback) {
    if (value.empty()) return kept(field);
    target = static_cast<std::remove_reference_t<decltype(target)>>(whole(field, value, fallback));
  };
  auto flag = [&](int field, std::string_view value) {
    const bool set = WordToBool(value);
    if (!set && report) ReportUnknownWord(report, field, value, "FALSE");
    return set;
  };
  for (int field = 1; field <= 16; ++field) {
    const std::string_view value = CutField(rest);
    switch (field) {
      case 1: r.Text1.assign(value); break;
      case 2: r.Text2.assign(value); break;
      case 3:
        if (!value.empty())
          r.Date3 = ReadDate(value, locale, currentYear);
        else
          kept(field);
        break;
      case 4: number(field, value, r.Number4, kDefaultSmallNumber); break;
      case 5: number(field, value, r.Number5, kDefaultSmallNumber); break;
      case 6: r.Flag6 = flag(field, value); break;
      case 7: r.Flag7 = flag(field, value); break;
      case 8:
        r.ScheduleKind = V3KindFromWord(value);
        if (r.ScheduleKind == 0 && report) ReportUnknownWord(report, field, value, "ONCE");
        break;
      case 9: number(field, value, r.Number9, kDefaultNumber9); break;
      case 10:
        if (value.empty()) {
          kept(field);
        } else if (!ReadTime(value, locale, r.Time10)) {
          r.Time10 = kDefaultTime;
          if (report) report(ReadEvent::kDefault, field, value);
        }
        break;
      case 11: r.Flag11 = flag(field, value); break;
      case 12: r.Flag12 = flag(field, value); break;
      case 13: r.Flag13 = flag(field, value); break;
      case 14: r.Flag14 = flag(field, value); break;
      case 15: r.Flag15 = flag(field, value); break;
      case 16: r.Text16.assign(value); break;
    }
  }
  r.Text17.assign(rest);
}

std::uint8_t V3KindFromWord(std::string_view word) { return OldScheduleKindFromWord(word); }

void MapV3ToV5(const TBackUp3& s, TBackUp5& d) {
  d.Text1.assign(1, '"').append(s.Text1).append(1, '"');
  d.Text2 = s.Text2;
  d.Text3 = s.Text17;
  d.ScheduleKind = s.ScheduleKind;
  d.Flag5 = !s.Flag6;
  d.Flag6 = s.Flag13;
  d.Flag7 = s.Flag12;
  d.Flag8 = s.Flag11;
  d.Flag9 = s.Flag14;
  d.Flag10 = !s.Flag15;
  d.Text11 = s.Text16;
  d.DateTime = s.Date3 + s.Time10;
  d.Byte13 = static_cast<std::uint8_t>(s.Number5);
  d.Byte14 = static_cast<std::uint8_t>(s.Number4);
  d.Number15 = static_cast<std::uint32_t>(s.Number9);
  d.Text16.clear();
  d.Text17.clear();
  SetFieldsNewInVersion5(d);
}

}  // namespace halvex

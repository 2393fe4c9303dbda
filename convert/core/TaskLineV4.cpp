// The version 4 line. Each field is stored the moment it is read, so a line that stops early
// leaves the later members as the line before left them.
#include "TaskLineV4.h"

#include "CommaText.h"
#include "NumberReading.h"
#include "TaskWords.h"

namespace halvex {
namespace {

constexpr std::size_t kV4FieldCount = 17;

// Fields 1 to 17 in order. Gives 0 when all were read, else the first field that is missing or
// cannot be read.
int ReadFields(const std::vector<std::string_view>& items, TBackUp4& r, char decimalSeparator, LineReporter report) {
  const std::size_t count = items.size() < kV4FieldCount ? items.size() : kV4FieldCount;
  std::size_t field = 0;  // the items taken so far
  bool missing = false;
  auto next = [&]() -> const std::string_view* {
    if (field < count) return &items[field++];
    missing = true;
    return nullptr;
  };
  auto text = [&](std::string& member) {
    const std::string_view* item = next();
    if (item) member.assign(*item);
    return item != nullptr;
  };
  // Kept inline as before the reporting was added: six of them run for every line.
  auto flag = [&](bool& member) __attribute__((always_inline)) {
    const std::string_view* item = next();
    if (!item) return false;
    member = WordToBool(*item);
    if (!member && report) ReportUnknownWord(report, static_cast<int>(field), *item, "FALSE");
    return true;
  };
  auto whole = [&](std::int32_t& number) {
    const std::string_view* item = next();
    return item && ReadWholeNumber(*item, number);
  };
  // The field that stopped the reading: the missing one after the last taken, or the last taken.
  auto stopped = [&] { return static_cast<int>(missing ? field + 1 : field); };

  const std::string_view* item = next();
  if (!item) return stopped();
  // In place, with no appends: the size is the line before's on most lines, and nothing moves.
  r.Text1.resize(item->size() + 2);
  r.Text1.front() = '"';
  item->copy(r.Text1.data() + 1, item->size());
  r.Text1.back() = '"';
  if (!text(r.Text2) || !text(r.Text3)) return stopped();
  if (!(item = next())) return stopped();
  r.ScheduleKind = V4KindFromWord(*item);
  if (r.ScheduleKind == 0 && report) ReportUnknownWord(report, 4, *item, "ONCE");
  if (!flag(r.Flag5) || !flag(r.Flag6) || !flag(r.Flag7) || !flag(r.Flag8) || !flag(r.Flag9) || !flag(r.Flag10))
    return stopped();
  if (!text(r.Text11)) return stopped();
  if (!(item = next()) || !ReadRealNumber(*item, decimalSeparator, r.DateTime)) return stopped();
  std::int32_t number = 0;
  if (!whole(number)) return stopped();
  r.Byte13 = static_cast<std::uint8_t>(number);
  if (!whole(number)) return stopped();
  r.Byte14 = static_cast<std::uint8_t>(number);
  if (!whole(r.Number15)) return stopped();
  return text(r.Text16) && text(r.Text17) ? 0 : stopped();
}

}  // namespace

void ParseV4Line(std::string_view line, TBackUp4& record, const LocaleValues& locale, const CodePage& page,
                 V4LineScratch& scratch, LineReporter report) {
  SplitCommaTextViews(line, scratch.items, scratch.arena, page);
  const int stoppedAt = ReadFields(scratch.items, record, locale.decimalSeparator, report);
  if (stoppedAt == 0 || !report) return;
  if (scratch.items.empty()) {
    report(ReadEvent::kRepeated);
  } else {
    const std::size_t at = static_cast<std::size_t>(stoppedAt) - 1;
    report(ReadEvent::kStoppedEarly, stoppedAt, at < scratch.items.size() ? scratch.items[at] : std::string_view());
  }
}

std::uint8_t V4KindFromWord(std::string_view word) { return OldScheduleKindFromWord(word); }

void MapV4ToV5(const TBackUp4& s, TBackUp5& d) {
  d.Text1 = s.Text1;
  d.Text2 = s.Text2;
  d.Text3 = s.Text3;
  d.ScheduleKind = s.ScheduleKind;
  d.Flag5 = s.Flag5;
  d.Flag6 = s.Flag6;
  d.Flag7 = s.Flag7;
  d.Flag8 = s.Flag8;
  d.Flag9 = s.Flag9;
  d.Flag10 = s.Flag10;
  d.Text11 = s.Text11;
  d.DateTime = s.DateTime;
  d.Byte13 = s.Byte13;
  d.Byte14 = s.Byte14;
  d.Number15 = static_cast<std::uint32_t>(s.Number15);
  d.Text16 = s.Text16;
  d.Text17 = s.Text17;
  SetFieldsNewInVersion5(d);
}

}  // namespace halvex

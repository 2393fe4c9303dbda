// Fuzzes the version 3 reader with its whole-number, time and date readings, and checks that every
// line the run converts splits into exactly 28 items, and the same whether or not a listener hears
// the reading. Input: a byte picking the regional settings,
// a byte picking the current year, then plain lines, which are scrambled and fed to a run.
#include <cstdint>
#include <string>
#include <string_view>

#include "CommaText.h"
#include "ConversionRun.h"
#include "ConvertError.h"
#include "DateReading.h"
#include "FuzzCheck.h"
#include "FuzzLocales.h"
#include "ListenerCheck.h"
#include "NumberReading.h"
#include "Scrambler.h"
#include "TimeReading.h"

using namespace halvex;

namespace {

bool IsDateError(std::string_view message) {
  return message == kDateTypeMismatchError || message == kDateOverflowError;
}

// The readings one by one on the same text, each with the bounds its result must keep.
void FuzzReadings(std::string_view text, const LocaleValues& locale, int year) {
  std::int32_t whole = 0;
  ReadWholeNumber(text, whole);
  double time = -1;
  if (ReadTime(text, locale, time)) FuzzCheck(time >= 0 && time < 1, "a time of day read outside [0, 1)");
  double date = 0;
  if (ReadShortDate(text, locale, year, date))
    FuzzCheck(date >= OleDateOf(1, 1, 1) && date <= OleDateOf(9999, 12, 31),
              "a short date read outside years 1 to 9999");
  try {
    ReadDateByOwnRules(text, locale, year);
  } catch (const ConvertError& e) {
    FuzzCheck(IsDateError(e.what()), "the date reading failed with a message other than its two");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const LocaleValues& locale = FuzzLocale(data[0]);
  const int year = FuzzCurrentYear(data[1]);
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  FuzzReadings(rest, locale, year);

  const ConvertKeys keys;
  const ConversionSettings settings{keys, locale, year, kSingleByteCodePage};
  ConversionRun run(ListVersion::kV3, settings), heard(ListVersion::kV3, settings);
  ListenerCheck listener;
  heard.SetListener(&listener);
  TBackUp5 record, listened;
  std::string v5Line;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view plain = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::string stored = Scramble(plain, keys.listKey);
    listener.expectedLine = run.LinesDone();
    bool heardFailed = false;
    try {
      heard.ReadLine(stored, listened);
    } catch (const ConvertError&) {
      heardFailed = true;
    }
    try {
      run.ReadLine(stored, record);
      FuzzCheck(!heardFailed, "a line failed only while a listener heard it");
      FuzzCheck(TaskMembers(record) == TaskMembers(listened), "a listener changed a version 3 line's task");
      v5Line.clear();
      run.AppendRecord(record, v5Line);
    } catch (const ConvertError& e) {
      FuzzCheck(heardFailed, "a line failed only while no listener heard it");
      // Only an unreadable date stops a run.
      FuzzCheck(IsDateError(e.what()), "a run failed with an unexpected message");
      FuzzCheck(e.HasLine() && e.LineIndex() == run.LinesDone(), "a run failed without naming the line it was at");
      return 0;
    }
    FuzzCheck(SplitCommaText(v5Line).size() == 28, "a converted version 3 line does not split into 28 items");
    FuzzCheck(v5Line.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos,
              "a converted version 3 line holds a NUL, CR or LF byte");
  }
  return 0;
}

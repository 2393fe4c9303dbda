// Fuzzes the version 4 reader and the number readings it uses, and checks that every converted
// line splits into exactly 28 items, and that a listener to the reading changes nothing read. Input: one byte picking
// the regional settings, then lines.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "CommaText.h"
#include "FuzzCheck.h"
#include "FuzzLocales.h"
#include "ListenerCheck.h"
#include "NumberReading.h"
#include "Settings.h"
#include "TaskLineV4.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const LocaleValues& locale = FuzzLocale(data[0]);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  double real = 0;
  if (ReadRealNumber(rest, locale.decimalSeparator, real))
    FuzzCheck(std::isfinite(real), "a real number read as INF or NAN");
  std::int32_t whole = 0;
  ReadWholeNumber(rest, whole);

  // One record for all lines, as in a run: what a line leaves unread stays from the line before.
  TBackUp4 v4, listened;
  TBackUp5 v5;
  V4LineScratch scratch;
  ListenerCheck listener;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ParseV4Line(line, v4, locale, kSingleByteCodePage, scratch);
    ParseV4Line(line, listened, locale, kSingleByteCodePage, scratch, LineReporter{&listener, listener.expectedLine});
    FuzzCheck(TaskMembers(v4) == TaskMembers(listened), "a listener changed what a version 4 line reads");
    ++listener.expectedLine;
    MapV4ToV5(v4, v5);
    const std::string v5Line = FormatV5Line(v5, kDefaultFieldKey, locale.decimalSeparator, kSingleByteCodePage);
    FuzzCheck(SplitCommaText(v5Line).size() == 28, "a converted version 4 line does not split into 28 items");
  }
  return 0;
}

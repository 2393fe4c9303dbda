// The time reading: a left-to-right scan in which blanks may stand before every element.
#include "TimeReading.h"

#include "DateScan.h"
#include "LocaleSeam.h"

namespace halvex {
namespace {

// Matches an AM marker (the locale's designator, then "AM") or a PM marker and gives the hours it
// adds (0 or 12), or -1 when neither stands at the scan position.
int ScanMarker(DateScan& scan, const LocaleValues& locale) {
  auto marker = [&](std::string_view word) {
    scan.SkipBlanks();
    if (word.empty() || scan.Rest().size() < word.size()) return false;
    if (!SameTextIgnoringCase(scan.Rest().substr(0, word.size()), word, locale.codePage)) return false;
    scan.Advance(word.size());
    return true;
  };
  if (marker(locale.amDesignator) || marker("AM")) return 0;
  if (marker(locale.pmDesignator) || marker("PM")) return 12;
  return -1;
}

}  // namespace

bool ReadTime(std::string_view text, const LocaleValues& locale, double& value) {
  DateScan scan(text);
  int baseHour = ScanMarker(scan, locale);
  unsigned hour = 0, minutes = 0, seconds = 0, milliseconds = 0;
  if (!scan.Number(hour)) return false;
  if (scan.Char(locale.timeSeparator)) {
    if (!scan.Number(minutes)) return false;
    if (scan.Char(locale.timeSeparator)) {
      if (!scan.Number(seconds)) return false;
      if (scan.Char(locale.decimalSeparator) && !scan.Number(milliseconds)) return false;
    }
  }
  if (baseHour < 0) baseHour = ScanMarker(scan, locale);
  if (baseHour >= 0) {
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += static_cast<unsigned>(baseHour);
  }
  scan.SkipBlanks();
  if (!scan.AtEnd()) return false;
  if (hour >= 24 || minutes >= 60 || seconds >= 60 || milliseconds >= 1000) return false;
  value = (hour * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + milliseconds) / 86400000.0;
  return true;
}

}  // namespace halvex

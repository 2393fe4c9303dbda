// The date reading and its error messages, which are the platform's own texts for a text that is
// no date and for a date out of range.
#include "DateReading.h"

#include <string>

#include "ConvertError.h"
#include "DateScan.h"
#include "LocaleSeam.h"
#include "NumberReading.h"

namespace halvex {
namespace {

enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

DateOrder OrderOf(std::string_view shortDateFormat) {
  for (char c : shortDateFormat) {
    switch (c | 0x20) {
      case 'd': return DateOrder::kDayMonthYear;
      case 'y':
      case 'e': return DateOrder::kYearMonthDay;
      case 'm': return DateOrder::kMonthDayYear;
      default: break;
    }
  }
  return DateOrder::kMonthDayYear;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(int year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

double OleDateOf(int year, unsigned month, unsigned day) {
  // Days from the civil calendar (proleptic Gregorian), counted from 1 March of year 0.
  const int y = static_cast<int>(month) <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int m = static_cast<int>(month);
  const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<int>(day) - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long daysSince1970 = static_cast<long>(era) * 146097 + dayOfEra - 719468;
  return static_cast<double>(daysSince1970 + 25569);  // 1970-01-01 is OLE day 25569
}

bool ReadShortDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value) {
  DateScan scan(text);
  unsigned n1 = 0, n2 = 0, n3 = 0;
  std::size_t digits1 = 0, digits3 = 0;
  if (!scan.Number(n1, &digits1) || !scan.Char(locale.dateSeparator) || !scan.Number(n2)) return false;
  const DateOrder order = OrderOf(locale.shortDateFormat);
  int year = 0;
  unsigned month = 0, day = 0;
  // A separator after the second number leads to the year, or is the one that may end the date.
  if (scan.Char(locale.dateSeparator) && scan.Number(n3, &digits3)) {
    std::size_t yearDigits = digits3;
    switch (order) {
      case DateOrder::kMonthDayYear: year = static_cast<int>(n3), month = n1, day = n2; break;
      case DateOrder::kDayMonthYear: year = static_cast<int>(n3), month = n2, day = n1; break;
      case DateOrder::kYearMonthDay: year = static_cast<int>(n1), month = n2, day = n3, yearDigits = digits1; break;
    }
    if (yearDigits <= 2) {
      const int centuryBase = currentYear - 50;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
    scan.Char(locale.dateSeparator);
  } else {
    year = currentYear;
    if (order == DateOrder::kDayMonthYear)
      day = n1, month = n2;
    else
      month = n1, day = n2;
  }
  scan.SkipBlanks();
  if (!scan.AtEnd()) return false;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  value = OleDateOf(year, month, day);
  return true;
}

double ReadDateByOwnRules(std::string_view text, const LocaleValues& locale, int currentYear) {
  double value = 0;
  if (ReadShortDate(text, locale, currentYear, value)) return value;
  if (ReadRealNumber(text, locale.decimalSeparator, value)) return value;
  throw ConvertError(std::string(kDateTypeMismatchError));
}

double ReadDate(std::string_view text, const LocaleValues& locale, int currentYear) {
  double value = 0;
  long code = 0;
  switch (SystemParseDate(text, locale, currentYear, value, code)) {
    case SystemDateOutcome::kDate: return value;
    case SystemDateOutcome::kTypeMismatch: return ReadDateByOwnRules(text, locale, currentYear);
    case SystemDateOutcome::kOverflow: throw ConvertError(std::string(kDateOverflowError));
    case SystemDateOutcome::kOtherFailure: break;
  }
  throw ConvertError(SystemDateErrorText(code));
}

}  // namespace halvex

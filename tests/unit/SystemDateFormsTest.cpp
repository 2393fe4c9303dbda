// The forms of date text that the system's date parser reads. One table runs on both builds: on
// Windows (under Wine in the tests) through the real parser, the oracle, and in the portable build
// through the project's own reader of the same forms, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AsciiCase.h"
#include "DateReading.h"
#include "LocaleSeam.h"
#include "PortableDateParser.h"

using namespace halvex;

namespace {

// Every digit of a date-time, so that a value a bit apart shows.
std::string Digits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// What the parser made of a text: its value, or "mismatch".
std::string Outcome(std::string_view text, const LocaleValues& locale, int year) {
  double value = 0;
  long code = 0;
#ifdef _WIN32
  const SystemDateOutcome outcome = SystemParseDate(text, locale, year, value, code);
#else
  const SystemDateOutcome outcome =
      ParsePortableDate(text, locale, year, value) ? SystemDateOutcome::kDate : SystemDateOutcome::kTypeMismatch;
#endif
  switch (outcome) {
    case SystemDateOutcome::kDate: return Digits(value);
    case SystemDateOutcome::kTypeMismatch: return "mismatch";
    case SystemDateOutcome::kOverflow: return "overflow";
    case SystemDateOutcome::kOtherFailure: return "failure " + std::to_string(code);
  }
  return "?";
}

// The regional settings both sides read with: the system's on Windows, which the test can only
// check; the same given to the portable reader.
bool SettingsAre(char dateOrder, LocaleValues& locale) {
#ifdef _WIN32
  locale = SystemLocaleValues();
#else
  locale.shortDateFormat = dateOrder == 'd' ? "dd/MM/yyyy" : "M/d/yyyy";
  locale.amDesignator = "AM";
  locale.pmDesignator = "PM";
#endif
  return (locale.shortDateFormat[0] | 0x20) == dateOrder && locale.dateSeparator == '/' &&
         locale.timeSeparator == ':' && SameIgnoringAsciiCase(locale.amDesignator, "AM") &&
         SameIgnoringAsciiCase(locale.pmDesignator, "PM");
}

const double kMismatch = -1e300;

struct Case {
  const char* text;
  double value;  // kMismatch: not a date to the parser
};

void Expect(const Case* cases, std::size_t count, const LocaleValues& locale, int year) {
  for (std::size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    const std::string expected = c.value == kMismatch ? "mismatch" : Digits(c.value);
    EXPECT_EQ(Outcome(c.text, locale, year), expected) << "text \"" << c.text << "\"";
  }
}

}  // namespace

TEST(SystemDateForms, MonthDayYearSettings) {
  LocaleValues locale;
  if (!SettingsAre('m', locale))
    GTEST_SKIP() << "the user's regional settings are not month/day/year with '/', ':', AM and PM";
  const int year = CurrentYear();
  const Case cases[] = {
      // Two-digit years fall in 1950 to 2049, whatever the current year; so does any year below 100.
      {"12/31/60", 22281},
      {"12/31/49", 54788},
      {"12/31/50", 18628},
      {"12/31/99", 36525},
      {"12/31/00", 36891},
      {"1/1/0", 36526},
      {"1/2/5", 38354},
      {"1/1/0099", 36161},
      {"1/1/100", -657434},
      {"1/2/02005", 38354},
      {"001/002/2005", 38354},
      // Separators: "/" and "-" always, "," and blanks between any parts.
      {"2004-12-31", 38352},
      {"2004/12/31", 38352},
      {"12-31-2004", 38352},
      {"12,31,2004", 38352},
      {"12 31 2004", 38352},
      {" 1 / 2 / 2005 ", 38354},
      {"1\t2 2005", 38354},
      // The short date's order first, then month-day-year, year-month-day, year-day-month and
      // day-month-year, the first that makes a day of the calendar.
      {"31/12/2004", 38352},
      {"13/5/2004", 38120},
      {"2004/31/12", 38352},
      {"31/5/7", 47975},
      {"31/12/04", 48186},
      {"4/31/5", 38138},
      {"12/2004", 38322},
      {"2004/12", 38322},
      {"12/45", 53297},
      {"45/12", 53297},
      {"6/31", 48000},  // no 31 June: June 2031
      // English month names and abbreviations, in any letter case, and day names passed over.
      {"Dec 31, 2004", 38352},
      {"31 December 2004", 38352},
      {"December 31 2004", 38352},
      {"dec 31 2004", 38352},
      {"2004 Dec 5", 38326},
      {"5 Dec 04", 38690},
      {"Dec 05 10", 40517},
      {"Dec 2004", 38322},
      {"December5 2004", 38326},
      {"Monday, December 31, 2004", 38352},
      {"Mon Dec 31 2004", 38352},
      // A time before or after the date, or alone on day 0.
      {"12/31/2004 10:00", 38352.416666666664},
      {"12/31/2004 10:00:30", 38352.417013888888},
      {"1/2/2005, 10:00", 38354.416666666664},
      {"10:00 12/31/2004", 38352.416666666664},
      {"12/31/2004 10.00", 38352.416666666664},
      {"2004-12-31 10:00", 38352.416666666664},
      {"1/1/100 10:00", -657434.41666666663},
      {"1/1/9999 23:59:59", 2958101.999988426},
      {"10:00", 0.41666666666666669},
      {"12/31/2004 10:00 pm", 38352.916666666664},
      {"12/31/2004 10:00pm", 38352.916666666664},
      {"12/31/2004 10:00 PM", 38352.916666666664},
      {"12/31/2004 10 pm", 38352.916666666664},
      {"12/31/2004 13:00 pm", 38352.541666666664},
      {"12/31/2004 12:00 am", 38352},
      {"10 pm", 0.91666666666666663},
      {"0:00 pm", 0.5},
      // The limits of the calendar and of the clock.
      {"12/31/9999", 2958465},
      {"2/29/2004", 38046},
      {"1/1/10000", kMismatch},
      {"1/2/12345", kMismatch},
      {"2/29/1900", kMismatch},
      {"2/30/2004", kMismatch},
      {"13/13/2004", kMismatch},
      {"1/0/2005", kMismatch},
      {"0/1/2005", kMismatch},
      {"12/31/2004 25:00", kMismatch},
      {"12/31/2004 10:60", kMismatch},
      {"12/31/2004 10:59:60", kMismatch},
      {"2004/13", kMismatch},
      // What the parser leaves to the project's own readings.
      {"38353.5", kMismatch},
      {"38353", kMismatch},
      {"never ever", kMismatch},
      {"Dec", kMismatch},
      {"Decem 5 2004", kMismatch},
      {"1/2/2005 x", kMismatch},
      {"1/2/2005am", kMismatch},
      {"1/2/2005/", kMismatch},
      {"1//2/2005", kMismatch},
      {"1/2/2005,", kMismatch},
      {"12/31/2004 10:", kMismatch},
      {"12/31/2004 10", kMismatch},
      {"12/31/2004 10:00:00:00", kMismatch},
      {"12/31/2004 10:00:00.5", kMismatch},
      {"2004-12-31T10:00:00", kMismatch},
      {"2004.12.31", kMismatch},
      {"-1/1/2004", kMismatch},
      {"+1/1/2004", kMismatch},
      {"1/1/2004 a10:00", kMismatch},
      {" ", kMismatch},
      {"", kMismatch},
  };
  Expect(cases, std::size(cases), locale, year);
  // Two parts are a day of the current year.
  const Case yearless[] = {
      {"7/4", OleDateOf(year, 7, 4)},     {"12/31", OleDateOf(year, 12, 31)},  {"31/12", OleDateOf(year, 12, 31)},
      {"13/12", OleDateOf(year, 12, 13)}, {"31 Dec", OleDateOf(year, 12, 31)}, {"0/0", kMismatch},
  };
  Expect(yearless, std::size(yearless), locale, year);
}

TEST(SystemDateForms, DayMonthYearSettings) {
  LocaleValues locale;
  // Its CTest entry chooses a day-first user locale: a machine without it fails instead of skipping.
  if (!SettingsAre('d', locale) && std::getenv("HALVEX_EXPECT_DAY_FIRST"))
    FAIL() << "is en_GB.UTF-8 generated (install-deps)? short date \"" << locale.shortDateFormat << '"';
  if (!SettingsAre('d', locale))
    GTEST_SKIP() << "the user's regional settings are not day/month/year with '/', ':', AM and PM";
  const int year = CurrentYear();
  const Case cases[] = {
      {"1/2/5", 38384},
      {"01/02/2005", 38384},
      {"6/5/2004", 38113},
      {"31/5/7", 39233},
      {"04/12/31", 48186},
      {"31/12/04", 38352},
      {"12/31/2004", 38352},
      {"5 Dec 04", 38326},
      {"2004-12-31", 38352},
      {"Dec 31, 2004", 38352},
      {"1/2/2005, 10:00", 38384.416666666664},
      {"12/31/60", 22281},
      {"2/29/2005", kMismatch},
  };
  Expect(cases, std::size(cases), locale, year);
  const Case yearless[] = {{"7/4", OleDateOf(year, 4, 7)}, {"5/6", OleDateOf(year, 6, 5)}};
  Expect(yearless, std::size(yearless), locale, year);
}

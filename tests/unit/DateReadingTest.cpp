// The date reading of version 3 field 3: short dates, the decimal number, and the errors.
#include <gtest/gtest.h>

#include "ConvertError.h"
#include "DateReading.h"
#include "LocaleSeam.h"

using namespace halvex;

namespace {

LocaleValues WithFormat(const char* format, char separator = '/') {
  LocaleValues locale;
  locale.shortDateFormat = format;
  locale.dateSeparator = separator;
  return locale;
}

}  // namespace

TEST(DateReading, OleDatesCountDaysFrom30December1899) {
  EXPECT_EQ(OleDateOf(1899, 12, 30), 0);
  EXPECT_EQ(OleDateOf(1900, 1, 1), 2);
  EXPECT_EQ(OleDateOf(2005, 1, 1), 38353);
  EXPECT_EQ(OleDateOf(1899, 12, 29), -1);
  EXPECT_EQ(OleDateOf(1, 1, 1), -693593);
  EXPECT_EQ(OleDateOf(9999, 12, 31), 2958465);
  EXPECT_EQ(OleDateOf(2000, 2, 29), 36585);
}

TEST(DateReading, ShortDatesInTheLocaleOrder) {
  const int year = 2026;  // two-digit years fall in 1976 to 2075
  const struct {
    const char* format;
    const char* text;
    bool readable;
    double value;
  } cases[] = {
      {"m/d/yy", "1/2/2005", true, OleDateOf(2005, 1, 2)},
      {"M/d/yyyy", "12/31/1999", true, OleDateOf(1999, 12, 31)},
      {"dd/MM/yyyy", "1/2/2005", true, OleDateOf(2005, 2, 1)},
      {"yyyy/MM/dd", "2005/1/2", true, OleDateOf(2005, 1, 2)},
      {"ee/mm/dd", "05/1/2", true, OleDateOf(2005, 1, 2)},
      {"", "1/2/2005", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "1/2/05", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "1/2/5", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "1/2/75", true, OleDateOf(2075, 1, 2)},
      {"m/d/yy", "1/2/76", true, OleDateOf(1976, 1, 2)},
      {"m/d/yy", "1/2/99", true, OleDateOf(1999, 1, 2)},
      {"m/d/yy", "1/2/00", true, OleDateOf(2000, 1, 2)},
      {"m/d/yy", "1/2/005", true, OleDateOf(5, 1, 2)},  // three digits are a year as written
      {"yy/mm/dd", "99/1/2", true, OleDateOf(1999, 1, 2)},
      {"m/d/yy", "3/4", true, OleDateOf(year, 3, 4)},
      {"d/m/yy", "3/4", true, OleDateOf(year, 4, 3)},
      {"y/m/d", "3/4", true, OleDateOf(year, 3, 4)},
      {"m/d/yy", " 1 / 2 / 2005 ", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "1/2/2005/", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "1/2/2005 / ", true, OleDateOf(2005, 1, 2)},
      {"m/d/yy", "2/29/2004", true, OleDateOf(2004, 2, 29)},
      {"m/d/yy", "2/29/2005", false, 0},
      {"m/d/yy", "2/29/1900", false, 0},
      {"m/d/yy", "4/31/2005", false, 0},
      {"m/d/yy", "13/1/2005", false, 0},
      {"m/d/yy", "0/1/2005", false, 0},
      {"m/d/yy", "1/0/2005", false, 0},
      {"m/d/yy", "1/1/0", true, OleDateOf(2000, 1, 1)},
      {"m/d/yy", "1/1/0000", false, 0},
      {"m/d/yy", "1/2/12345", false, 0},
      {"m/d/yy", "12/25/", true, OleDateOf(year, 12, 25)},  // one separator may end two numbers too
      {"d/m/yy", "25 / 12 /  ", true, OleDateOf(year, 12, 25)},
      {"m/d/yy", "12/25//", false, 0},
      {"m/d/yy", "12/25/ x", false, 0},
      {"m/d/yy", "1/2/2005 10:00", false, 0},
      {"m/d/yy", "1-2-2005", false, 0},
      {"m/d/yy", "1/2/2005x", false, 0},
      {"m/d/yy", "1", false, 0},
      {"m/d/yy", "", false, 0},
      {"m/d/yy", "/1/2", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(ReadShortDate(c.text, WithFormat(c.format), year, value), c.readable)
        << "text \"" << c.text << "\" in format " << c.format;
    if (c.readable) {
      EXPECT_EQ(value, c.value) << "text \"" << c.text << "\" in format " << c.format;
    }
  }
}

TEST(DateReading, TwoDigitYearsFollowTheCurrentYear) {
  double value = 0;
  ASSERT_TRUE(ReadShortDate("1/1/49", LocaleValues{}, 2099, value));
  EXPECT_EQ(value, OleDateOf(2049, 1, 1)) << "in 2099 the window is 2049 to 2148";
  ASSERT_TRUE(ReadShortDate("1/1/48", LocaleValues{}, 2099, value));
  EXPECT_EQ(value, OleDateOf(2148, 1, 1)) << "in 2099 the window is 2049 to 2148";
  ASSERT_TRUE(ReadShortDate("1/1/49", LocaleValues{}, 1999, value));
  EXPECT_EQ(value, OleDateOf(1949, 1, 1)) << "in 1999 the window is 1949 to 2048";
  ASSERT_TRUE(ReadShortDate("1/1/48", LocaleValues{}, 1999, value));
  EXPECT_EQ(value, OleDateOf(2048, 1, 1));
}

TEST(DateReading, OtherSeparators) {
  double value = 0;
  EXPECT_TRUE(ReadShortDate("31.12.2004", WithFormat("dd.MM.yyyy", '.'), 2026, value));
  EXPECT_EQ(value, OleDateOf(2004, 12, 31));
  EXPECT_FALSE(ReadShortDate("31/12/2004", WithFormat("dd.MM.yyyy", '.'), 2026, value));
}

TEST(DateReading, OwnRulesFallBackToTheDecimalNumber) {
  const LocaleValues dot;
  EXPECT_EQ(ReadDateByOwnRules("38353.5", dot, 2026), 38353.5);
  EXPECT_EQ(ReadDateByOwnRules(" -1.25e1 ", dot, 2026), -12.5);
  LocaleValues comma;
  comma.decimalSeparator = ',';
  EXPECT_EQ(ReadDateByOwnRules("38353,5", comma, 2026), 38353.5);
}

TEST(DateReading, TextsThatNoReadingAcceptsRaiseTheTypeMismatch) {
  for (const char* text : {"next tuesday", "1/2/2005 x", "38353.5.1", "2/30/2004", "1E999", " "}) {
    try {
      ReadDateByOwnRules(text, LocaleValues{}, 2026);
      ADD_FAILURE() << "expected an error for \"" << text << "\", the text was read";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), kDateTypeMismatchError) << "text \"" << text << "\"";
    }
  }
}

TEST(DateReading, TheSystemParserGetsTheTextAsItIs) {
  // The system's parser reads up to a NUL: what stands before it is the date.
  const std::string_view text("1/2/2005\0 junk", 14);
#ifdef _WIN32
  const LocaleValues system = SystemLocaleValues();
  if (system.dateSeparator != '/' || (system.shortDateFormat[0] | 0x20) != 'm')
    GTEST_SKIP() << "the user's regional settings are not month/day/year with '/'";
  EXPECT_EQ(ReadDate(text, system, CurrentYear()), OleDateOf(2005, 1, 2));
#else
  // Without a system parser the own rules read the whole text, and a NUL is no blank.
  EXPECT_THROW(ReadDate(text, LocaleValues{}, 2026), ConvertError);
#endif
}

TEST(DateReading, TheSystemParsersFormsComeBeforeTheShortDateRule) {
  // What a list written with the default short date holds: each read as Windows reads it, on every
  // build. The short-date rule alone would put the first in 2060 and refuse the others.
  const LocaleValues locale = SystemLocaleValues();
  if (locale.dateSeparator != '/' || (locale.shortDateFormat[0] | 0x20) != 'm')
    GTEST_SKIP() << "the user's regional settings are not month/day/year with '/'";
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12/31/60", OleDateOf(1960, 12, 31)},
      {"2004-12-31", OleDateOf(2004, 12, 31)},
      {"2004/12/31", OleDateOf(2004, 12, 31)},
      {"Dec 31, 2004", OleDateOf(2004, 12, 31)},
      {"12/31/2004 10:00", OleDateOf(2004, 12, 31) + 10.0 / 24},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDate(c.text, locale, CurrentYear()), c.value) << "text \"" << c.text << '"';
}

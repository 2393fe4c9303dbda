// The core's platform seam. On Windows (under Wine in the tests) the system's date parser runs
// before the project's own rules; where both read a text they must agree.
#include <gtest/gtest.h>

#include "ConvertError.h"
#include "DateReading.h"
#include "LocaleSeam.h"

using namespace halvex;

TEST(LocaleSeam, SystemValuesAreSingleCharactersAndTexts) {
  const LocaleValues values = SystemLocaleValues();
  EXPECT_NE(values.decimalSeparator, '\0');
  EXPECT_NE(values.dateSeparator, '\0');
  EXPECT_NE(values.timeSeparator, '\0');
  EXPECT_FALSE(values.shortDateFormat.empty());
  EXPECT_GE(CurrentYear(), 2024);
  EXPECT_LE(CurrentYear(), 9999);
}

TEST(LocaleSeam, CaseIsIgnoredForDesignators) {
  EXPECT_TRUE(SameTextIgnoringCase("pm", "PM"));
  EXPECT_TRUE(SameTextIgnoringCase("Am", "aM"));
  EXPECT_FALSE(SameTextIgnoringCase("am", "pm"));
  EXPECT_FALSE(SameTextIgnoringCase("am", "am "));
}

TEST(LocaleSeam, SystemParserAndOwnRulesAgreeOnShortDatesAndNumbers) {
#ifndef _WIN32
  // ReadDate is the own rules alone there: the comparison would be of a reading with itself.
  GTEST_SKIP() << "only Windows has a system date parser to compare the project's own rules with";
#endif
  // The system parser reads with the user's settings; compare only where they are the defaults.
  const LocaleValues system = SystemLocaleValues();
  if (system.dateSeparator != '/' || (system.shortDateFormat[0] | 0x20) != 'm' || system.decimalSeparator != '.')
    GTEST_SKIP() << "the user's regional settings are not month/day/year with '/' and '.'";
  const int year = CurrentYear();
  for (const char* text : {"1/2/2005", "12/31/1999", "2/29/2004", "7/4", " 1/2/2005 "}) {
    double own = ReadDateByOwnRules(text, system, year);
    EXPECT_EQ(ReadDate(text, system, year), own) << "text \"" << text << "\"";
  }
}

TEST(LocaleSeam, PlainWordsAreATypeMismatchOnEveryPlatform) {
  try {
    ReadDate("never ever", SystemLocaleValues(), CurrentYear());
    ADD_FAILURE() << "expected the type-mismatch error for \"never ever\"";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), kDateTypeMismatchError);
  }
}

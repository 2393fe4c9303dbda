// The core's platform seam. On Windows (under Wine in the tests) the system's date parser runs
// before the project's own rules; where both read a text they must agree.
#ifdef _WIN32
#include <windows.h>
#endif
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

TEST(LocaleSeam, CaseIsIgnoredForDesignatorsInTheirCodePage) {
  struct Case {
    unsigned codePage;
    std::string_view a, b;
    bool same;
  } const cases[] = {
      {1252, "pm", "PM", true},
      {1252, "Am", "aM", true},
      {1252, "am", "pm", false},
      {1252, "am", "am ", false},
      {1252, "\xFC", "\xDC", true},                         // ü Ü
      {1250, "\xB3", "\xA3", true},                         // ł Ł
      {1253, "\xEC.\xEC.", "\xCC.\xCC.", true},             // μ.μ. Μ.Μ.
      {1253, "\xEC.\xEC.", "\xF0.\xEC.", false},            // μ.μ. π.μ.
      {932, "\x8C\xDF\x91\x4F", "\x8C\xDF\x91\x4F", true},  // 午前
      // The trail byte 0x4F of 前 is no letter "O": 0x91 0x6F is another character.
      {932, "\x8C\xDF\x91\x4F", "\x8C\xDF\x91\x6F", false},
      {932, "\x83\x5C", "\x83\x7C", false},  // ソ and another character, not "\\" and "|"
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameTextIgnoringCase(c.a, c.b, CodePageOf(c.codePage)), c.same)
        << "code page " << c.codePage << ": " << testing::PrintToString(std::string(c.a)) << " and "
        << testing::PrintToString(std::string(c.b));
}

#ifdef _WIN32
// What GetLocaleInfoA gives is what the old programs compared list bytes with: the locale's texts
// in its own ANSI code page, which under LC_MESSAGES=el_GR.UTF-8 on a 1252 system is 1253.
TEST(LocaleSeam, RegionalTextsAreWhatGetLocaleInfoAGives) {
  const LCID locale = GetThreadLocale();
  auto ansi = [&](LCTYPE type) {
    char buffer[128];
    const int n = GetLocaleInfoA(locale, type, buffer, sizeof buffer);
    return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
  };
  const LocaleValues values = SystemLocaleValues();
  EXPECT_EQ(values.codePage.number, std::stoul(ansi(LOCALE_IDEFAULTANSICODEPAGE)));
  EXPECT_EQ(values.pmDesignator, ansi(LOCALE_S2359));
  EXPECT_EQ(values.amDesignator, ansi(LOCALE_S1159));
  EXPECT_EQ(values.shortDateFormat, ansi(LOCALE_SSHORTDATE));
  // The test's locale, as its CTest entry chose it, so that a run without the locale installed
  // fails here instead of passing in English.
  if (const char* expected = std::getenv("HALVEX_EXPECT_PM")) {
    std::string hex;
    for (const char c : values.pmDesignator) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
      hex += byte;
    }
    EXPECT_EQ(hex, std::string(expected) + " ")
        << "is the locale generated (install-deps)? PM of user locale " << locale << ", system code page " << GetACP();
  }
}
#endif

TEST(LocaleSeam, SystemParserAndOwnRulesAgreeOnShortDatesAndNumbers) {
  // The system parser (the project's reader of its forms in the portable build) reads with the
  // user's settings; compare only where they are the defaults.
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

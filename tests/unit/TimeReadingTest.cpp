// The time-of-day reading of version 3 field 10.
#include <gtest/gtest.h>

#include "TimeReading.h"

using namespace halvex;

namespace {
double At(int h, int m, int s = 0, int ms = 0) { return (h * 3600000.0 + m * 60000.0 + s * 1000.0 + ms) / 86400000.0; }
}  // namespace

TEST(TimeReading, TimesWithAndWithoutMarkers) {
  const LocaleValues locale;  // ":" and ".", designators "am" and "pm"
  const struct {
    const char* text;
    bool readable;
    double value;
  } cases[] = {
      {"21:30", true, At(21, 30)},
      {"9:30 PM", true, At(21, 30)},
      {"9:30PM", true, At(21, 30)},
      {"pm 9:30", true, At(21, 30)},
      {"PM9:30", true, At(21, 30)},
      {"9:30 pm", true, At(21, 30)},
      {"9:30 Am", true, At(9, 30)},
      {"12 AM", true, 0},
      {"12 PM", true, At(12, 0)},
      {"12:15 am", true, At(0, 15)},
      {"0", true, 0},
      {"23:59:59.999", true, At(23, 59, 59, 999)},
      {"7:05:09.250", true, At(7, 5, 9, 250)},
      {"  7 : 05 : 09 . 5  ", true, At(7, 5, 9, 5)},
      {"007:5", true, At(7, 5)},
      {"13:00 PM", false, 0},
      {"0 AM", false, 0},
      {"24:00", false, 0},
      {"9:60", false, 0},
      {"9:30:60", false, 0},
      {"9:", false, 0},
      {"9:30:", false, 0},
      {"9:30:10.", false, 0},
      {"9.30", false, 0},
      {"am", false, 0},
      {"", false, 0},
      {"9:30 xm", false, 0},
      {"am 9:30 pm", false, 0},
      {"1000", false, 0},
      {"9:30\t", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(ReadTime(c.text, locale, value), c.readable) << "text \"" << c.text << "\"";
    if (c.readable)
      EXPECT_DOUBLE_EQ(value, c.value) << "text \"" << c.text << "\"";
    else
      EXPECT_EQ(value, -1) << "an unreadable time must leave the value alone: \"" << c.text << "\"";
  }
}

TEST(TimeReading, UsesTheLocaleSeparatorsAndDesignators) {
  LocaleValues locale;
  locale.timeSeparator = '.';
  locale.decimalSeparator = ',';
  locale.amDesignator = "vorm";
  locale.pmDesignator = "nachm";
  double value = 0;
  EXPECT_TRUE(ReadTime("9.30 nachm", locale, value));
  EXPECT_DOUBLE_EQ(value, At(21, 30));
  EXPECT_TRUE(ReadTime("9.30.10,5 VORM", locale, value));
  EXPECT_DOUBLE_EQ(value, At(9, 30, 10, 5));
  EXPECT_TRUE(ReadTime("9.30 PM", locale, value)) << "the English marker is always understood";
  EXPECT_DOUBLE_EQ(value, At(21, 30));
  EXPECT_FALSE(ReadTime("9:30", locale, value)) << "':' is not this locale's time separator";

  locale.amDesignator.clear();
  locale.pmDesignator.clear();
  EXPECT_TRUE(ReadTime("9.30 am", locale, value)) << "an empty designator never matches, but AM still does";
  EXPECT_DOUBLE_EQ(value, At(9, 30));
}

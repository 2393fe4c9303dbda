// The whole-number and real-number texts of version 5 lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NumberText.h"

using namespace halvex;

TEST(NumberText, RealNumbersRoundTo15DigitsAndChooseTheirForm) {
  const struct {
    double value;
    const char* dot;
    const char* comma;
  } cases[] = {
      {38353.5, "38353.5", "38353,5"},
      {100, "100", "100"},
      {-2.5, "-2.5", "-2,5"},
      {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
      {0.0001, "0.0001", "0,0001"},
      {0.00001, "1E-5", "1E-5"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
      {1e15, "1E15", "1E15"},
      {-0.0, "0", "0"},
      {0.0, "0", "0"},
      {0.1 + 0.2, "0.3", "0,3"},             // 0.30000000000000004 loses its noise at 15 digits
      {9.9999999999999995, "10", "10"},       // rounding carries into a new digit
      {999999999999999.9, "1E15", "1E15"},    // and across into the scientific form
      {0.001, "0.001", "0,001"},
      {0.00123, "0.00123", "0,00123"},
      {1e-300, "1E-300", "1E-300"},
      {-1.5e300, "-1.5E300", "-1,5E300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308", "1,79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
      {1e100, "1E100", "1E100"},
      {12345.678, "12345.678", "12345,678"},
      {0.5, "0.5", "0,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealNumberText(c.value, '.'), c.dot) << "value " << c.value << " with '.'";
    EXPECT_EQ(RealNumberText(c.value, ','), c.comma) << "value " << c.value << " with ','";
  }
}

TEST(NumberText, RoundsTo18DigitsBeforeRoundingTo15) {
  // Stored as 781.54136245978349961...: 18 digits give 781.541362459783500, a half at the 16th
  // digit, which rounds away from zero; rounding straight to 15 digits would give ...783.
  EXPECT_EQ(RealNumberText(781.5413624597835, '.'), "781.541362459784");
  EXPECT_EQ(RealNumberText(-456.2472387997895, '.'), "-456.24723879979");
}

TEST(NumberText, InfinitiesAndNaN) {
  EXPECT_EQ(RealNumberText(std::numeric_limits<double>::infinity(), '.'), "INF");
  EXPECT_EQ(RealNumberText(-std::numeric_limits<double>::infinity(), '.'), "-INF");
  EXPECT_EQ(RealNumberText(std::nan(""), '.'), "NAN");
}

TEST(NumberText, WholeNumbers) {
  EXPECT_EQ(WholeNumberText(0), "0");
  EXPECT_EQ(WholeNumberText(255), "255");
  EXPECT_EQ(WholeNumberText(4294967295LL), "4294967295");
  EXPECT_EQ(WholeNumberText(-1), "-1");
  EXPECT_EQ(WholeNumberText(-2147483648LL), "-2147483648");
}

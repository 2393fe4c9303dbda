// The whole-number and real-number texts of version 5 lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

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
      {0.1 + 0.2, "0.3", "0,3"},            // 0.30000000000000004 loses its noise at 15 digits
      {9.9999999999999995, "10", "10"},     // rounding carries into a new digit
      {999999999999999.9, "1E15", "1E15"},  // and across into the scientific form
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

// The same rounding done the slow way, on the 18-digit text, for many values of every magnitude:
// any bits, and the whole numbers and short decimals that the writer takes a shorter way for, at
// magnitudes on both sides of where that way ends (2^33, 1e15), with their neighbours.
TEST(NumberText, AgreesWithRoundingThe18DigitTextByHand) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(0.5, 1.0);
  for (int n = 0; n < 400000; ++n) {
    double value;
    if (n % 2 == 0) {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } else {
      const double scale = std::pow(10.0, static_cast<double>(random() % 5));  // 0 to 4 decimals
      value = std::round(std::ldexp(unit(random), static_cast<int>(random() % 64) - 12) * scale) / scale;
      if (n % 3 == 0) value = std::nextafter(value, n % 5 ? 0.0 : 1e300);
      if (n % 7 == 0) value = -value;
    }
    if (!std::isfinite(value) || value == 0) continue;
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 17).ptr;
    std::string digits = std::string(1, text[0]) + std::string(text + 2, text + 19);  // 18 digits
    int exponent = std::atoi(std::string(text + 20, end).c_str()) + 1;
    std::string d15 = digits.substr(0, 15);
    if (digits[15] >= '5') {
      int i = 14;
      while (i >= 0 && d15[i] == '9') d15[i--] = '0';
      if (i < 0)
        d15.insert(d15.begin(), '1'), d15.pop_back(), ++exponent;
      else
        ++d15[i];
    }
    while (d15.size() > 1 && d15.back() == '0') d15.pop_back();
    std::string expected = value < 0 ? "-" : "";
    const int count = static_cast<int>(d15.size());
    if (exponent >= -3 && exponent <= 15) {
      if (exponent > 0) {
        expected += d15.substr(0, std::min(count, exponent)) + std::string(std::max(0, exponent - count), '0');
        if (count > exponent) expected += "." + d15.substr(exponent);
      } else {
        expected += "0." + std::string(-exponent, '0') + d15;
      }
    } else {
      expected += d15.substr(0, 1) + (count > 1 ? "." + d15.substr(1) : "") + "E" + std::to_string(exponent - 1);
    }
    ASSERT_EQ(RealNumberText(value, '.'), expected) << "value " << std::hexfloat << value;
  }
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

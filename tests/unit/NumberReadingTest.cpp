// The whole-number and real-number readings of version 3 and 4 fields.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "NumberReading.h"

using namespace halvex;

TEST(NumberReading, WholeNumbers) {
  const struct {
    const char* text;
    bool readable;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"300", true, 300},
      {"-1", true, -1},
      {"+17", true, 17},
      {" 7", true, 7},
      {"   -7", true, -7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"xFF", true, 255},
      {"XfF", true, 255},
      {"0x10", true, 16},
      {"0X10", true, 16},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"$7FFFFFFF", true, 2147483647},
      {"$80000000", true, -2147483647 - 1},
      {"$000000000001", true, 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"- 5", false, 0},
      {"7 ", false, 0},
      {"7.0", false, 0},
      {"1e3", false, 0},
      {"12a", false, 0},
      {"$FG", false, 0},
      {"--5", false, 0},
      {"\t5", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 12345;
    EXPECT_EQ(ReadWholeNumber(c.text, value), c.readable) << "text \"" << c.text << "\"";
    EXPECT_EQ(value, c.readable ? c.value : 12345) << "text \"" << c.text << "\"";
  }
}

TEST(NumberReading, RealNumbersWithEitherSeparator) {
  const struct {
    const char* text;
    char separator;
    bool readable;
    double value;
  } cases[] = {
      {"38353.5", '.', true, 38353.5},
      {"38353,5", ',', true, 38353.5},
      {"38353,5", '.', false, 0},
      {"38353.5", ',', false, 0},
      {".", '.', true, 0},
      {",", ',', true, 0},
      {"1e", '.', true, 1},
      {" 2.5 ", '.', true, 2.5},
      {"-2.5", '.', true, -2.5},
      {"+.5", '.', true, 0.5},
      {"5.", '.', true, 5},
      {"1E3", '.', true, 1000},
      {"1e+3", '.', true, 1000},
      {"1e-3", '.', true, 0.001},
      {"1.5E-", '.', true, 1.5},
      {"2E499", '.', false, 0},  // beyond a double
      {"1E0499", '.', false, 0},
      {"1E-499", '.', true, 0},  // below the smallest double: the nearest, zero
      {"0E499", '.', true, 0},
      {"-.5E-1000", '.', true, 0},             // no whole digits and a four-digit exponent: -0, written 0
      {"1E5000", '.', false, 0},               // the exponent reached 500 before its last digit
      {"1E500", '.', false, 0},                // read whole, but too large
      {"0.1E00000000000003", '.', true, 100},  // leading zeros keep the exponent below 500
      {"1.7976931348623157E308", '.', true, 1.7976931348623157e308},
      {"0.000001e-318", '.', true, 0},
      {"100000000000000000000e-330", '.', true, 1e-310},
      {"", '.', false, 0},
      {" ", '.', false, 0},
      {"-", '.', false, 0},
      {"E5", '.', false, 0},
      {"1.2.3", '.', false, 0},
      {"1,000.5", '.', false, 0},
      {"- 1", '.', false, 0},
      {"1 e5", '.', false, 0},
      {"0x10", '.', false, 0},
      {"inf", '.', false, 0},
      {"nan", '.', false, 0},
      {"\t1", '.', false, 0},
  };
  for (const auto& c : cases) {
    double value = 777;
    EXPECT_EQ(ReadRealNumber(c.text, c.separator, value), c.readable)
        << "text \"" << c.text << "\" separator " << c.separator;
    EXPECT_EQ(value, c.readable ? c.value : 777) << "text \"" << c.text << "\" separator " << c.separator;
  }
}

TEST(NumberReading, LongMantissasReadExactly) {
  double value = 0;
  const std::string text = "0." + std::string(200, '0') + "1";
  ASSERT_TRUE(ReadRealNumber(text, '.', value));
  EXPECT_EQ(value, 1e-201);
  ASSERT_TRUE(ReadRealNumber("0.66666666666666666666666666666666666666666666", '.', value));
  EXPECT_EQ(value, 2.0 / 3.0);
}

// Short decimals, the usual dates, take a shorter way than long ones: any digits of every length
// around where it ends (15), with the separator anywhere and either sign, read as from_chars
// reads them, down to the sign of a zero.
TEST(NumberReading, DecimalsOfEveryLengthReadAsFromChars) {
  std::mt19937_64 random(20261217);
  for (int n = 0; n < 200000; ++n) {
    const std::size_t length = 1 + random() % 18;
    std::string digits;
    for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + random() % (n % 3 ? 10 : 2));
    std::string text = digits;
    text.insert(random() % (length + 1), ".");
    if (random() % 4 == 0) text.insert(0, "-");
    double expected = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(parsed.ptr, text.data() + text.size()) << text;
    double value = 777;
    ASSERT_TRUE(ReadRealNumber(text, '.', value)) << text;
    ASSERT_EQ(value, expected) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
  }
}

// Plain digits take a shorter way than the rest of the grammar: against the byte-by-byte reading,
// on texts of digits with now and then a sign, blank, hex mark or other byte, of every length
// around the short way's limit of nine digits and past the 32-bit range.
TEST(NumberReading, WholeNumbersReadAsByTheGrammar) {
  std::mt19937_64 random(20261219);
  static constexpr char kOthers[] = " +-$xXaF/";
  for (int n = 0; n < 200000; ++n) {
    const std::size_t length = random() % 13;
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += random() % 16 ? static_cast<char>('0' + random() % 10) : kOthers[random() % (sizeof kOthers - 1)];
    std::int32_t expected = 777, value = 777;
    const bool readable = ReadWholeNumberByGrammar(text, expected);
    ASSERT_EQ(ReadWholeNumber(text, value), readable) << "text \"" << text << "\"";
    ASSERT_EQ(value, expected) << "text \"" << text << "\"";
  }
}

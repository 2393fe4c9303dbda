// Number readings. The grammar is checked here byte by byte. The value of a real number of up to
// 15 digits is then one exact division; any other comes from std::from_chars on a normalised copy.
// Both round correctly on every platform.
#include "NumberReading.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace halvex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr int kExponentLimit = 500;

}  // namespace

bool ReadWholeNumber(std::string_view text, std::int32_t& value) {
  const std::size_t n = text.size();
  // Most fields are one to nine plain digits, which always fit: read at once, without the
  // grammar's branches. Anything else goes the whole way below.
  if (n - 1 < 9) {
    std::uint32_t digits = 0;
    std::size_t j = 0;
    for (; j < n; ++j) {
      const unsigned digit = static_cast<unsigned char>(text[j]) - unsigned{'0'};
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
    if (j == n) {
      value = static_cast<std::int32_t>(digits);
      return true;
    }
  }
  return ReadWholeNumberByGrammar(text, value);
}

bool ReadWholeNumberByGrammar(std::string_view text, std::int32_t& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;

  std::size_t hexStart = 0;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
    hexStart = i + 1;
  else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    hexStart = i + 2;
  if (hexStart != 0) {
    if (hexStart == n) return false;  // a prefix without digits
    std::uint64_t pattern = 0;
    for (std::size_t j = hexStart; j < n; ++j) {
      const int digit = HexValue(text[j]);
      if (digit < 0) return false;
      pattern = pattern * 16 + static_cast<unsigned>(digit);
      if (pattern > 0xFFFFFFFFull) return false;
    }
    const auto bits = static_cast<std::uint32_t>(pattern);
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
  }

  std::int64_t magnitude = 0;
  for (std::size_t j = i; j < n; ++j) {
    if (!IsDigit(text[j])) return false;
    magnitude = magnitude * 10 + (text[j] - '0');
    if (magnitude > 2147483648LL) return false;
  }
  if (!negative && magnitude > 2147483647LL) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool ReadRealNumber(std::string_view text, char decimalSeparator, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::string_view intDigits = text.substr(intStart, i - intStart);
  std::string_view fracDigits;
  bool separator = false;
  if (i < n && text[i] == decimalSeparator) {
    separator = true;
    const std::size_t fracStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    fracDigits = text.substr(fracStart, i - fracStart);
  }
  if (intDigits.empty() && !separator) return false;

  int exponent = 0;
  bool exponentNegative = false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    while (i < n && IsDigit(text[i])) {
      if (exponent >= kExponentLimit) return false;
      exponent = exponent * 10 + (text[i++] - '0');
    }
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;

  // Up to 15 digits and no exponent, as dates are written: the digits as a whole number and 10^k
  // (k at most 15) are exact doubles, and one division rounds their quotient to the nearest double,
  // ties to even, as from_chars does. Not where the x87's extended precision would round it twice.
  if (FLT_EVAL_METHOD == 0 && exponent == 0 && intDigits.size() + fracDigits.size() <= 15) {
    static constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    for (const char c : intDigits) digits = digits * 10 + static_cast<unsigned>(c - '0');
    for (const char c : fracDigits) digits = digits * 10 + static_cast<unsigned>(c - '0');
    const double magnitude = static_cast<double>(digits) / kPowersOf10[fracDigits.size()];
    value = negative ? -magnitude : magnitude;
    return true;
  }

  // Normalised copy: [-]digits[.digits]e[-]exponent. Short items, the usual case, stay on the stack.
  char small[80];
  std::string large;
  // Sign, the whole digits (a "0" when there are none), the separator, the fraction, and "e-" with
  // up to four digits of exponent.
  const std::size_t need = 1 + std::max<std::size_t>(intDigits.size(), 1) + 1 + fracDigits.size() + 6;
  char* const begin = need <= sizeof small ? small : (large.resize(need), large.data());
  char* p = begin;
  if (negative) *p++ = '-';
  if (intDigits.empty()) *p++ = '0';
  for (char c : intDigits) *p++ = c;
  if (!fracDigits.empty()) {
    *p++ = '.';
    for (char c : fracDigits) *p++ = c;
  }
  *p++ = 'e';
  if (exponentNegative) *p++ = '-';
  const auto written = std::to_chars(p, begin + need, exponent);
  if (written.ec != std::errc()) return false;  // never with the room counted: nothing unwritten is read
  p = written.ptr;

  double parsed = 0;
  const auto result = std::from_chars(begin, p, parsed, std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a double is unreadable; too small is the nearest double, zero. Which of the two
    // shows in the decimal exponent of the first significant digit.
    long lead = 0;
    std::size_t z = 0;
    while (z < intDigits.size() && intDigits[z] == '0') ++z;
    if (z < intDigits.size()) {
      lead = static_cast<long>(intDigits.size() - z);
    } else {
      std::size_t f = 0;
      while (f < fracDigits.size() && fracDigits[f] == '0') ++f;
      lead = -static_cast<long>(f);
    }
    if (lead + (exponentNegative ? -exponent : exponent) > 0) return false;
    parsed = negative ? -0.0 : 0.0;
  } else if (result.ec != std::errc() || result.ptr != p) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace halvex

// Number texts. The real-number text rounds from the exact decimal expansion that std::to_chars
// gives, never from printf, whose rounding differs between C libraries.
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace halvex {
namespace {

// The first 15 significant digits of |value| after rounding to 18 and then to 15 digits (halves
// away from zero), and the exponent E with |value| = 0.d1d2... x 10^E.
struct Digits {
  char d[15];
  int count;  // trailing zeros dropped
  int exponent;
};

Digits SignificantDigits(double magnitude) {
  // d.ddddddddddddddddde±x: 18 significant digits, correctly rounded from the binary value.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  const char* p = buffer;
  char digits18[18];
  digits18[0] = *p++;
  ++p;  // the '.'
  for (int i = 1; i < 18; ++i) digits18[i] = *p++;
  ++p;  // 'e'
  int exponent10 = 0;
  std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent10);

  Digits out{};
  for (int i = 0; i < 15; ++i) out.d[i] = digits18[i];
  out.exponent = exponent10 + 1;
  if (digits18[15] >= '5') {
    int i = 14;
    while (i >= 0 && out.d[i] == '9') out.d[i--] = '0';
    if (i >= 0) {
      ++out.d[i];
    } else {  // 999...9 rounded up to 1000...0
      out.d[0] = '1';
      ++out.exponent;
    }
  }
  out.count = 15;
  while (out.count > 1 && out.d[out.count - 1] == '0') --out.count;
  return out;
}

}  // namespace

void AppendWholeNumber(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string WholeNumberText(std::int64_t value) {
  std::string out;
  AppendWholeNumber(out, value);
  return out;
}

void AppendRealNumber(std::string& out, double value, char decimalSeparator) {
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  if (value == 0) {
    out += '0';
    return;
  }
  if (value < 0) out += '-';
  const Digits digits = SignificantDigits(std::fabs(value));
  const int n = digits.count;
  const int e = digits.exponent;
  if (e >= -3 && e <= 15) {
    if (e > 0) {
      for (int i = 0; i < e; ++i) out += i < n ? digits.d[i] : '0';
      if (n > e) {
        out += decimalSeparator;
        out.append(digits.d + e, digits.d + n);
      }
    } else {
      out += '0';
      out += decimalSeparator;
      out.append(static_cast<std::size_t>(-e), '0');
      out.append(digits.d, digits.d + n);
    }
    return;
  }
  out += digits.d[0];
  if (n > 1) {
    out += decimalSeparator;
    out.append(digits.d + 1, digits.d + n);
  }
  out += 'E';
  AppendWholeNumber(out, e - 1);
}

std::string RealNumberText(double value, char decimalSeparator) {
  std::string out;
  AppendRealNumber(out, value, decimalSeparator);
  return out;
}

}  // namespace halvex

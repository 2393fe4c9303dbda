// Number texts. The real-number text rounds from the exact decimal expansion that std::to_chars
// gives, never from printf, whose rounding differs between C libraries.
#include "NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace halvex {
namespace {

// The first 15 significant digits of |value| after rounding to 18 and then to 15 digits (halves
// away from zero), and the exponent E with |value| = 0.d1d2... x 10^E.
struct Digits {
  char d[15];
  int count;  // trailing zeros dropped
  int exponent;
};

// Splits to_chars' scientific text "d.ddde±x" into digits and the exponent E (of 0.d1d2... form).
int ParseScientific(const char* text, const char* end, char* digits, int maxDigits, int& count) {
  const char* p = text;
  count = 0;
  while (p < end && *p != 'e') {
    if (*p != '.' && count < maxDigits) digits[count++] = *p;
    ++p;
  }
  int exponent10 = 0;
  ++p;  // 'e'
  std::from_chars(*p == '+' ? p + 1 : p, end, exponent10);
  return exponent10 + 1;
}

Digits SignificantDigits(double magnitude) {
  Digits out{};
  char buffer[40];
  // The shortest text that reads back as the same double. When it has at most 15 digits it is
  // also what rounding to 18 and then 15 digits gives: the double lies within half a unit of its
  // 17th digit of it, too close to move a 15-digit rounding. Not so below the normal range, where
  // doubles carry fewer digits.
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  char digits[24];
  int count = 0;
  int exponent = ParseScientific(buffer, shortest.ptr, digits, 24, count);
  if (count <= 15 && magnitude >= std::numeric_limits<double>::min()) {
    for (int i = 0; i < count; ++i) out.d[i] = digits[i];
    out.count = count;
    out.exponent = exponent;
    while (out.count > 1 && out.d[out.count - 1] == '0') --out.count;
    return out;
  }

  // d.ddddddddddddddddde±x: 18 significant digits, correctly rounded from the binary value.
  const auto exact = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  exponent = ParseScientific(buffer, exact.ptr, digits, 18, count);
  for (int i = 0; i < 15; ++i) out.d[i] = digits[i];
  out.exponent = exponent;
  if (digits[15] >= '5') {  // halves away from zero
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

// The text of a magnitude that is whole or has at most three decimals, and small enough that the
// digits below are exactly those of the general path; false for any other, which that path writes.
// Most lists' dates are such values (38353, 38353.5, 38001.001), and the general path costs two
// conversions of the double to text.
bool WriteShortDecimal(char*& p, char* end, double magnitude, char decimalSeparator) {
  // A whole magnitude below 1e15 has at most 15 digits. Doubles this small lie at most 1 apart, so
  // no text with fewer significant digits reads back as it: its digits are its shortest text.
  if (magnitude < 1e15) {
    if (const auto whole = static_cast<std::uint64_t>(magnitude); static_cast<double>(whole) == magnitude) {
      p = std::to_chars(p, end, whole).ptr;
      return true;
    }
  }
  // Below 2^33 doubles lie less than 2^-20 apart, far closer than 0.001: at most one text with k
  // decimals reads back as the magnitude, the integer nearest magnitude * 10^k finds it, and the
  // smallest k that reads back gives the shortest text, at most 10 + 3 digits. Whether it reads
  // back is one division, which must round once: not so with the x87's extended precision (the
  // 32-bit build), where the general path writes every such value.
  if (FLT_EVAL_METHOD != 0 || magnitude >= 0x1p33) return false;
  static constexpr std::uint64_t kScales[] = {1, 10, 100, 1000};
  for (int k = 1; k <= 3; ++k) {
    const auto scale = static_cast<double>(kScales[k]);
    // Only a candidate, and the product lies next to it whenever one reads back: halves never occur.
    const auto scaled = static_cast<std::uint64_t>(magnitude * scale + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    if (static_cast<double>(scaled) / scale != magnitude) continue;
    p = std::to_chars(p, end, scaled / kScales[k]).ptr;
    *p++ = decimalSeparator;
    // k digits, zeros first; the last is never 0, or a smaller k would have read back.
    std::uint64_t fraction = scaled % kScales[k];
    for (int i = k - 1; i >= 0; --i, fraction /= 10) p[i] = static_cast<char>('0' + fraction % 10);
    p += k;
    return true;
  }
  return false;
}

}  // namespace

std::size_t FormatWholeNumber(char* out, std::int64_t value) {
  return static_cast<std::size_t>(std::to_chars(out, out + kNumberTextMax, value).ptr - out);
}

void AppendWholeNumber(std::string& out, std::int64_t value) {
  char buffer[kNumberTextMax];
  out.append(buffer, FormatWholeNumber(buffer, value));
}

std::string WholeNumberText(std::int64_t value) {
  std::string out;
  AppendWholeNumber(out, value);
  return out;
}

std::size_t FormatRealNumber(char* const out, double value, char decimalSeparator) {
  char* p = out;
  auto put = [&](const char* text) {
    while (*text) *p++ = *text++;
  };
  if (std::isnan(value)) {
    put("NAN");
  } else if (std::isinf(value)) {
    put(value < 0 ? "-INF" : "INF");
  } else if (value == 0) {
    *p++ = '0';
  } else {
    if (value < 0) *p++ = '-';
    if (WriteShortDecimal(p, out + kNumberTextMax, std::fabs(value), decimalSeparator))
      return static_cast<std::size_t>(p - out);
    const Digits digits = SignificantDigits(std::fabs(value));
    const int n = digits.count;
    const int e = digits.exponent;
    if (e >= -3 && e <= 15) {
      if (e > 0) {
        for (int i = 0; i < e; ++i) *p++ = i < n ? digits.d[i] : '0';
        if (n > e) {
          *p++ = decimalSeparator;
          for (int i = e; i < n; ++i) *p++ = digits.d[i];
        }
      } else {
        *p++ = '0';
        *p++ = decimalSeparator;
        for (int i = 0; i < -e; ++i) *p++ = '0';
        for (int i = 0; i < n; ++i) *p++ = digits.d[i];
      }
    } else {
      *p++ = digits.d[0];
      if (n > 1) {
        *p++ = decimalSeparator;
        for (int i = 1; i < n; ++i) *p++ = digits.d[i];
      }
      *p++ = 'E';
      p = std::to_chars(p, out + kNumberTextMax, e - 1).ptr;
    }
  }
  return static_cast<std::size_t>(p - out);
}

void AppendRealNumber(std::string& out, double value, char decimalSeparator) {
  char buffer[kNumberTextMax];
  out.append(buffer, FormatRealNumber(buffer, value, decimalSeparator));
}

std::string RealNumberText(double value, char decimalSeparator) {
  std::string out;
  AppendRealNumber(out, value, decimalSeparator);
  return out;
}

}  // namespace halvex

// The text forms of whole and real numbers in task lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace halvex {

// Decimal digits without leading zeros or grouping; "-" before a negative value.
void AppendWholeNumber(std::string& out, std::int64_t value);
std::string WholeNumberText(std::int64_t value);
// Writes the text into `out` (room for kNumberTextMax bytes) and gives its length.
inline constexpr std::size_t kNumberTextMax = 32;
std::size_t FormatWholeNumber(char* out, std::int64_t value);

// At most 15 significant digits: the value rounded to 18 digits, then to 15 with halves away from
// zero. Fixed form for decimal exponents -3 to 15 ("38353.5", "0.0001"), else scientific
// ("1E-5", "1.23456789012346E15"). Zero of either sign is "0"; "INF", "-INF" and "NAN".
void AppendRealNumber(std::string& out, double value, char decimalSeparator);
std::string RealNumberText(double value, char decimalSeparator);
std::size_t FormatRealNumber(char* out, double value, char decimalSeparator);

}  // namespace halvex

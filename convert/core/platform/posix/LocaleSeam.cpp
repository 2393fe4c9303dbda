// The core's locale seam for the portable build: built-in defaults, the C clock, ASCII case.
#include "LocaleSeam.h"

#include <ctime>

#include "AsciiCase.h"

namespace halvex {

LocaleValues SystemLocaleValues() { return LocaleValues{}; }

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return SameIgnoringAsciiCase(a, b); }

SystemDateOutcome SystemParseDate(std::string_view, double&, long&) { return SystemDateOutcome::kTypeMismatch; }

std::string SystemDateErrorText(long code) { return "Date conversion failed with code " + std::to_string(code); }

}  // namespace halvex

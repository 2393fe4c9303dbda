// The user's regional settings that the number and date texts of task lines depend on. Passed as
// a value to every reader and writer that needs them; nothing reads a global separator.
#pragma once
#include <string>

namespace halvex {

struct LocaleValues {
  char decimalSeparator = '.';
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string shortDateFormat = "m/d/yy";
  std::string amDesignator = "am";
  std::string pmDesignator = "pm";
};

}  // namespace halvex

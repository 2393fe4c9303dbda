// The user's regional settings that the number and date texts of task lines depend on. Passed as
// a value to every reader and writer that needs them; nothing reads a global separator.
#pragma once
#include <string>

#include "CodePage.h"

namespace halvex {

struct LocaleValues {
  char decimalSeparator = '.';
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string shortDateFormat = "m/d/yy";
  std::string amDesignator = "am";
  std::string pmDesignator = "pm";
  // The code page the texts above are in, in which the letter case of a list's markers is compared
  // with them: on Windows the user locale's own ANSI code page, as GetLocaleInfoA gives them.
  CodePage codePage;
};

}  // namespace halvex

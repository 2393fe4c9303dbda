// What a conversion reads besides the list: the converter's two keys with their built-in
// defaults, the regional settings and the year.
#pragma once
#include <string>
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

// The password under which version 3.x wrote every line of its lists.
inline constexpr std::string_view kDefaultListKey = "Ferry Lane Tulip";
// The key of version 5 field 23; the backup program unscrambles that field with the same key.
inline constexpr std::string_view kDefaultFieldKey = "{3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A28}";

struct ConvertKeys {
  std::string listKey{kDefaultListKey};
  std::string fieldKey{kDefaultFieldKey};
};

// Everything a conversion run reads besides the lines, passed whole from the front end that made
// it down to the readers.
struct ConversionSettings {
  ConvertKeys keys;
  LocaleValues locale;
  int currentYear = 0;  // places the two-digit years of version 3 dates: the clock's, or a test's
  // The lists' code page, which the keys are in too: the system's ANSI code page unless the front
  // end is told another. The regional texts' code page is locale.codePage.
  CodePage listCodePage;
};

}  // namespace halvex

// The core's seam to the system's regional settings, clock and date parser: a Win32 side
// (platform/win32/LocaleSeam.cpp) and a portable side (platform/posix/LocaleSeam.cpp). As with
// the core's other seams, only the Win32 side includes windows.h.
#pragma once
#include <string>
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

// The regional settings of the thread's locale, in the ANSI code page on Windows; the defaults of
// LocaleValues where the system gives no value, and everywhere in the portable build.
LocaleValues SystemLocaleValues();

// The year of the system clock's local date.
int CurrentYear();

// True when `a` and `b` are equal ignoring letter case by the user locale's rules (ASCII letters
// only in the portable build).
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// What the system's own date parser made of a text.
enum class SystemDateOutcome {
  kDate,          // read: the value is set
  kTypeMismatch,  // not a date text it knows: the project's own readings take over
  kOverflow,      // a date beyond the parser's range
  kOtherFailure,  // any other failure code, given in `code`
};

// VarDateFromStr with LOCALE_USER_DEFAULT on Windows; the portable build has no such parser and
// reports kTypeMismatch for every text.
SystemDateOutcome SystemParseDate(std::string_view text, double& value, long& code);

// The platform's message for a failure code of the date parser.
std::string SystemDateErrorText(long code);

}  // namespace halvex

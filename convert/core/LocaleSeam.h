// The core's seam to the system's regional settings, clock and date parser: a Win32 side
// (platform/win32/LocaleSeam.cpp) and a portable side (platform/posix/LocaleSeam.cpp). As with
// the core's other seams, only the Win32 side includes windows.h.
#pragma once
#include <string>
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

// The regional settings of the thread's locale: read wide and encoded in that locale's own ANSI
// code page, which may not be the system's (an English system with a Greek regional format), so
// that they are the bytes the old programs compared; that code page is named in their codePage. The defaults of
// LocaleValues where the system gives no value, and everywhere in the portable build.
LocaleValues SystemLocaleValues();

// The year of the system clock's local date.
int CurrentYear();

// True when `a` and `b`, both bytes in `page`, are equal ignoring letter case: by the user
// locale's rules on Windows, by the C library's for the characters of a named code page in the
// portable build. A double-byte character is compared whole, so its trail byte 0x4F ("O") is never
// taken for an "o".
bool SameTextIgnoringCase(std::string_view a, std::string_view b, const CodePage& page);

// What the system's own date parser made of a text.
enum class SystemDateOutcome {
  kDate,          // read: the value is set
  kTypeMismatch,  // not a date text it knows: the project's own readings take over
  kOverflow,      // a date beyond the parser's range
  kOtherFailure,  // any other failure code, given in `code`
};

// VarDateFromStr with LOCALE_USER_DEFAULT on Windows, which reads by the system's own settings;
// the portable build has no such parser and reads the same forms with `locale` and `currentYear`
// instead (ParsePortableDate), reporting kTypeMismatch for every text it cannot read.
SystemDateOutcome SystemParseDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value,
                                  long& code);

// The platform's message for a failure code of the date parser.
std::string SystemDateErrorText(long code);

}  // namespace halvex

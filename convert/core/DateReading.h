// The date reading of version 3 field 3: the system's date parser, then the short-date form of the
// regional settings, then a decimal number taken as the date-time itself.
#pragma once
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

inline constexpr std::string_view kDateTypeMismatchError =
    "Could not convert variant of type (String) into type (Date)";
inline constexpr std::string_view kDateOverflowError =
    "Overflow while converting variant of type (String) into type (Date)";

// Two or three numbers with the date separator between them, in the order of the short date
// format (d first: day month year; y or e first: year month day; else month day year). Years of
// one or two digits fall in the hundred years that begin 50 years before `currentYear`; two
// numbers are a day and a month of `currentYear`. One date separator and blanks may follow. False
// when the text is no such date.
bool ReadShortDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value);

// The OLE Automation date of a calendar day (days since 30 December 1899).
double OleDateOf(int year, unsigned month, unsigned day);

// The date-time that `text` names, by the system's parser (on POSIX the project's reader of its
// forms, with `locale`), the short-date form and the decimal number in turn. Throws ConvertError with
// kDateTypeMismatchError when none reads it, kDateOverflowError when the system's parser finds it out of range.
double ReadDate(std::string_view text, const LocaleValues& locale, int currentYear);

// The same without the system's parser: the short-date form and the decimal number alone.
double ReadDateByOwnRules(std::string_view text, const LocaleValues& locale, int currentYear);

}  // namespace halvex

// The date texts that the Windows date parser (VarDateFromStr) reads, read the same way for the
// build that has no such parser, with the regional settings given instead of the system's.
#pragma once
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

// The last year that a year of one or two digits (any value below 100) stands for: 00 to 49 are
// 2000 to 2049, 50 to 99 are 1950 to 1999. It is the default of Windows' "two digit year max"
// setting, which the system's parser follows (Wine's as well).
inline constexpr int kTwoDigitYearMax = 2049;

// Reads `text` as the system's parser does: a date of three parts (numbers, or an English month
// name or its abbreviation for one of them) or two (a day and month of `currentYear`, or a month
// and year on day 1), separated by blanks, commas, "/", "-" or the date separator; and a time
// (hours, minutes and seconds joined by ":", "." or the time separator, with or without the am or
// pm text, or an hour with one of them) before or after it, or alone on day 0. English day names
// are passed over. The order of the numbers is that of the short date when they make a date in it,
// else the first of month-day-year, year-month-day, year-day-month and day-month-year that does.
// False when the text is no such date: the project's own readings then take over.
bool ParsePortableDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value);

}  // namespace halvex

// The time-of-day reading of version 3 field 10: hours, optional minutes, seconds and
// milliseconds, with an optional AM or PM marker before or after.
#pragma once
#include <string_view>

#include "LocaleValues.h"

namespace halvex {

// The fraction of a day that `text` names, or false (with `value` untouched) when it is not a
// time: "21:30", "9:30 PM", "pm 9:30", "12 AM", "7:05:09.250".
bool ReadTime(std::string_view text, const LocaleValues& locale, double& value);

}  // namespace halvex

// Regional settings a fuzz input picks from by its first byte: the readers' behaviour depends on
// them, so each reader is fuzzed under several, the awkward ones included.
#pragma once
#include <array>
#include <cstddef>

#include "LocaleValues.h"

namespace halvex {

inline const LocaleValues& FuzzLocale(unsigned char pick) {
  static const std::array<LocaleValues, 6> kLocales{{
      {},                                                    // the defaults: m/d/yy, '.', am and pm
      {',', '.', ':', "dd.MM.yyyy", "", "", {}},             // day first, comma decimal, no designators
      {',', '-', '.', "yyyy-MM-dd", "fm", "em", {}},         // year first, time and date separators differ
      {'.', '.', '.', "d.M.yyyy", "AM", "PM", {}},           // one character for every separator
      {'.', '/', ':', "", "a", "p", {}},                     // no short date format, one-letter markers
      {'/', '/', '/', "gg yyyy/MM/dd", "\x8c\xdf", "", {}},  // era letters first, a high-byte marker
  }};
  return kLocales[pick % kLocales.size()];
}

// Years a run may take as the current one: the system clock's plausible range and its ends.
inline int FuzzCurrentYear(unsigned char pick) {
  static constexpr std::array<int, 6> kYears{2026, 1999, 2050, 2099, 1601, 9999};
  return kYears[pick % kYears.size()];
}

}  // namespace halvex

// lstconv's exit statuses, how they combine over many files, and how --help names them.
#pragma once
#include <string_view>

namespace halvex {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNothingToConvert = 3;

// What each status means, in the words of --help, in the order of the numbers.
struct ExitStatusMeaning {
  int status;
  std::string_view meaning;
};
inline constexpr ExitStatusMeaning kExitStatusMeanings[] = {
    {kExitConverted, "all converted"},
    {kExitFailed, "a file failed"},
    {kExitUsage, "usage"},
    {kExitNothingToConvert, "nothing to convert"},
};

// The status of a run of many files: a failure outweighs a list with nothing to convert, which
// outweighs a converted one.
constexpr int Worse(int a, int b) {
  auto rank = [](int status) { return status == kExitFailed ? 2 : status == kExitNothingToConvert ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

}  // namespace halvex

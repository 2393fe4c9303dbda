// Runs one setup program from outside and records what its status panel showed, and for how long.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halvex::e2e {

struct StageSeen {
  std::string text;
  long long ms;  // how long the panel showed it
};

struct SetupRunResult {
  std::vector<StageSeen> stages;  // every text the panel showed, in order, until the window closed
  std::optional<DWORD> exitCode;  // none: the program did not end
  SIZE clientSize{};
  RECT windowRect{};
  LONG style = 0;
  std::string caption;
  std::vector<std::string> taskBarTitles;  // the texts of the program's task-bar entries
};

// Starts `exe` with `arguments` (appended to the quoted path), waits for its window, records the
// panel until the window is gone or `timeoutMs` has passed, then waits for the process to end.
// `onTick` runs every few milliseconds meanwhile with the milliseconds since the window appeared.
SetupRunResult RunSetup(const std::string& exe, const std::string& arguments, int timeoutMs,
                        const std::function<void(long long)>& onTick = {});

struct StageExpected {
  std::string text;
  long long ms;
};

// The stages match in text and order, each lasting its time within `toleranceMs` (later by a fixed
// slack under an emulated CPU). The pauses differ by 2000 ms at least, so the default still tells
// them apart on a busy shared machine.
::testing::AssertionResult StagesMatch(const std::vector<StageExpected>& expected, const SetupRunResult& run,
                                       long long toleranceMs = 1000);

// The first text of every run: the maker's notice and " Wait...", shown for the 5000 ms start delay.
StageExpected Waiting();

}  // namespace halvex::e2e

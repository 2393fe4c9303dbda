// Runs one setup program from outside and records what its status panel showed, and when.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Driver.h"

namespace halvex::e2e {

// A text the panel showed. Every time of a run counts in milliseconds from just before the test
// started the program; the first stage's Moment begins there, since the panel may have shown its
// text before the test could look.
struct StageSeen {
  std::string text;
  Moment began;
  std::optional<Moment> ended;  // none: still shown when the test stopped watching
  long long watchedUntilMs = 0;

  // What the stage can have lasted, given only what was seen: at least from the latest moment it can
  // have begun to the earliest it can have ended, at most from the earliest to the latest.
  long long ShortestMs() const;
  long long LongestMs() const;  // -1: it had not ended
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

// Milliseconds since the run's program was started, for a test that watches something beside it.
using RunClock = std::function<long long()>;

// Starts `exe` with `arguments` (appended to the quoted path), waits for its window, records the
// panel until the window is gone or `timeoutMs` has passed, then waits for the process to end.
// `onTick` runs every few milliseconds meanwhile, given the run's clock.
SetupRunResult RunSetup(const std::string& exe, const std::string& arguments, int timeoutMs,
                        const std::function<void(const RunClock&)>& onTick = {});

struct StageExpected {
  std::string text;
  long long ms;
};

// The stages match in text and order, each of a length within `toleranceMs` of its time: shorter
// only when even the longest it can have lasted is shorter, longer only when even the shortest is
// longer than that by more than LateAllowanceMs() on top.
::testing::AssertionResult StagesMatch(const std::vector<StageExpected>& expected, const SetupRunResult& run,
                                       long long toleranceMs = 1000);

// How much later than its time a step of a setup program may end on a loaded machine, and more
// under an emulated CPU.
long long LateAllowanceMs();

// The first text of every run: the maker's notice and " Wait...", shown for the 5000 ms start delay.
StageExpected Waiting();

}  // namespace halvex::e2e

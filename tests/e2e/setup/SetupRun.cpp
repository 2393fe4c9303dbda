// RunSetup and StagesMatch: the status window observed through its stored window texts.
#include "SetupRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "MakerNotice.h"

namespace halvex::e2e {
namespace {

// How much later than its pause a stage may end, on top of the tolerance (see LateAllowanceMs).
// The worst seen: 0.7 s on win64 with a CPU hog and a build beside it; 2.3 s on win32 under two
// hogs at a load average of 12 to 14, in a stage that waits for the emulated engine. With the
// tolerance these allow 4 s and 6.5 s, about three times that or more (docs/testing-under-wine.md,
// "Timing checks and deadlines on a busy machine"); the transcript tests of tests/setup pin the
// exact pauses.
constexpr long long kLoadAllowanceMs = 3000;
constexpr long long kEmulationAllowanceMs = 2500;

HWND PanelOf(HWND window) {
  for (HWND child : Children(window))
    if (ClassNameOf(child) == "THalvexPanel") return child;
  return nullptr;
}

std::string Span(const Moment& m) { return std::to_string(m.earliestMs) + " to " + std::to_string(m.latestMs); }

std::string Lasted(const StageSeen& s) {
  if (!s.ended) return "at least " + std::to_string(s.ShortestMs()) + " ms, still shown";
  return std::to_string(s.ShortestMs()) + " to " + std::to_string(s.LongestMs()) + " ms";
}

std::string Seen(const StageSeen& s) {
  return "began " + Span(s.began) + " ms, " +
         (s.ended ? "ended " + Span(*s.ended) + " ms" : "watched until " + std::to_string(s.watchedUntilMs) + " ms") +
         " after the program started";
}

std::string Describe(const std::vector<StageSeen>& stages) {
  std::ostringstream out;
  for (const auto& s : stages) out << "\n  \"" << s.text << "\" for " << Lasted(s) << " (" << Seen(s) << ")";
  return out.str();
}

}  // namespace

long long StageSeen::ShortestMs() const {
  const long long end = ended ? ended->earliestMs : watchedUntilMs;
  return std::max(0LL, end - began.latestMs);
}

long long StageSeen::LongestMs() const { return ended ? ended->latestMs - began.earliestMs : -1; }

StageExpected Waiting() { return {std::string(HALVEX_MAKER_NOTICE) + " Wait...", 5000}; }

SetupRunResult RunSetup(const std::string& exe, const std::string& arguments, int timeoutMs,
                        const std::function<void(const RunClock&)>& onTick) {
  SetupRunResult result;
  // Taken before the start: the first stage cannot have begun earlier.
  const auto origin = std::chrono::steady_clock::now();
  const RunClock now = [origin] { return MsSince(origin); };
  Process process = Process::Start("\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments));
  HWND window = WaitForTopWindow(process.Id(), "TMainForm", nullptr, kPromptMs);
  if (!window) {
    ADD_FAILURE() << "no window of class TMainForm appeared within " << kPromptMs << " ms for " << exe << " "
                  << arguments;
    return result;
  }
  HWND panel = PanelOf(window);
  if (!panel) {
    ADD_FAILURE() << "the window has no status panel child";
    return result;
  }
  TextRecorder recorder(panel, origin, 20);
  result.clientSize = ClientSize(window);
  GetWindowRect(window, &result.windowRect);
  result.style = GetWindowLongA(window, GWL_STYLE);
  result.caption = StoredTextOf(window);
  for (HWND entry : TaskBarWindows(process.Id())) result.taskBarTitles.push_back(StoredTextOf(entry));

  WaitUntil(
      [&] {
        if (onTick) onTick(now);
        return !IsWindow(window);
      },
      timeoutMs, 20);
  const TextRecorder::Record record = recorder.Stop();
  const long long watchedUntil = now();
  for (std::size_t i = 0; i < record.changes.size(); ++i) {
    StageSeen stage{record.changes[i].text, record.changes[i].at, std::nullopt, watchedUntil};
    stage.ended = i + 1 < record.changes.size() ? record.changes[i + 1].at : record.closed;
    result.stages.push_back(stage);
  }
  result.exitCode = process.WaitForExit(kPromptMs);
  // Kept in the test log: the measured stages are worth reading even when they pass.
  // Only the switch: the account's password may follow it, and a test log is a file like any other.
  const std::string command = arguments.substr(0, arguments.find(' '));
  std::printf("%s %s: window closed %s ms after the start, exit code %ld, panel showed:%s\n", exe.c_str(),
              command.c_str(), record.closed ? Span(*record.closed).c_str() : "(not)",
              result.exitCode ? static_cast<long>(*result.exitCode) : -1L, Describe(result.stages).c_str());
  return result;
}

long long LateAllowanceMs() {
  // Under an emulated CPU (the 32-bit runner sets HALVEX_EMULATED_CPU) a stage that waits for a
  // service to start or stop also waits for an emulated program to start or end: seconds more. On
  // any build, a loaded machine delays the end of a pause: the program's thread wakes late and
  // redraws the panel late. The pauses themselves are fixed sleeps, so the lower bound stays.
  char value[8];
  const bool emulated = GetEnvironmentVariableA("HALVEX_EMULATED_CPU", value, sizeof value) != 0;
  return kLoadAllowanceMs + (emulated ? kEmulationAllowanceMs : 0);
}

::testing::AssertionResult StagesMatch(const std::vector<StageExpected>& expected, const SetupRunResult& run,
                                       long long toleranceMs) {
  const long long lateMs = toleranceMs + LateAllowanceMs();
  const auto fail = [&](const std::string& what) {
    return ::testing::AssertionFailure() << what << "\nthe panel showed:" << Describe(run.stages);
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string stage = "stage " + std::to_string(i + 1);
    if (i >= run.stages.size())
      return fail(stage + ": expected \"" + expected[i].text + "\", but the window had closed");
    const StageSeen& seen = run.stages[i];
    if (seen.text != expected[i].text)
      return fail(stage + ": expected \"" + expected[i].text + "\", saw \"" + seen.text + "\" for " + Lasted(seen));
    const long long shortest = expected[i].ms - toleranceMs, longest = expected[i].ms + lateMs;
    const bool tooShort = seen.ended && seen.LongestMs() < shortest;
    if (tooShort || seen.ShortestMs() > longest)
      return fail(stage + " \"" + seen.text + "\": expected " + std::to_string(shortest) + " to " +
                  std::to_string(longest) + " ms, it lasted " + Lasted(seen) + " (" + Seen(seen) + ")");
  }
  if (run.stages.size() > expected.size())
    return fail("after the expected stages the panel still showed \"" + run.stages[expected.size()].text + "\"");
  return ::testing::AssertionSuccess();
}

}  // namespace halvex::e2e

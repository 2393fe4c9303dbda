// RunSetup and StagesMatch: the status window observed through its stored window texts.
#include "SetupRun.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "Driver.h"
#include "MakerNotice.h"

namespace halvex::e2e {
namespace {

HWND PanelOf(HWND window) {
  for (HWND child : Children(window))
    if (ClassNameOf(child) == "THalvexPanel") return child;
  return nullptr;
}

std::string Describe(const std::vector<StageSeen>& stages) {
  std::ostringstream out;
  for (const auto& s : stages) out << "\n  \"" << s.text << "\" for " << s.ms << " ms";
  return out.str();
}

}  // namespace

StageExpected Waiting() { return {std::string(HALVEX_MAKER_NOTICE) + " Wait...", 5000}; }

SetupRunResult RunSetup(const std::string& exe, const std::string& arguments, int timeoutMs,
                        const std::function<void(long long)>& onTick) {
  SetupRunResult result;
  Process process = Process::Start("\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments));
  HWND window = WaitForTopWindow(process.Id(), "TMainForm", nullptr, 10000);
  if (!window) {
    ADD_FAILURE() << "no window of class TMainForm appeared within 10 s for " << exe << " " << arguments;
    return result;
  }
  HWND panel = PanelOf(window);
  if (!panel) {
    ADD_FAILURE() << "the window has no status panel child";
    return result;
  }
  result.clientSize = ClientSize(window);
  GetWindowRect(window, &result.windowRect);
  result.style = GetWindowLongA(window, GWL_STYLE);
  result.caption = StoredTextOf(window);
  for (HWND entry : TaskBarWindows(process.Id())) result.taskBarTitles.push_back(StoredTextOf(entry));

  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  TextRecorder recorder(panel, 20);
  WaitUntil(
      [&] {
        if (onTick) onTick(since());
        return !IsWindow(window);
      },
      timeoutMs, 20);
  const long long closedAt = since();
  const auto changes = recorder.Stop();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const long long end = i + 1 < changes.size() ? changes[i + 1].atMs : closedAt;
    result.stages.push_back({changes[i].text, end - changes[i].atMs});
  }
  result.exitCode = process.WaitForExit(5000);
  // Kept in the test log: the measured stages are worth reading even when they pass.
  // Only the switch: the account's password may follow it, and a test log is a file like any other.
  const std::string command = arguments.substr(0, arguments.find(' '));
  std::printf("%s %s: window open %lld ms, exit code %ld, panel showed:%s\n", exe.c_str(), command.c_str(), closedAt,
              result.exitCode ? static_cast<long>(*result.exitCode) : -1L, Describe(result.stages).c_str());
  return result;
}

namespace {

// Under an emulated CPU (the 32-bit runner sets HALVEX_EMULATED_CPU) a stage that waits for a
// service to start or stop also waits for an emulated program to start or end: seconds more. The
// pauses themselves are fixed sleeps, so the lower bound stays as it is.
long long EmulationSlackMs() {
  char value[8];
  return GetEnvironmentVariableA("HALVEX_EMULATED_CPU", value, sizeof value) ? 2500 : 0;
}

}  // namespace

::testing::AssertionResult StagesMatch(const std::vector<StageExpected>& expected, const SetupRunResult& run,
                                       long long toleranceMs) {
  const long long lateMs = toleranceMs + EmulationSlackMs();
  const auto fail = [&](const std::string& what) {
    return ::testing::AssertionFailure() << what << "\nthe panel showed:" << Describe(run.stages);
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i >= run.stages.size())
      return fail("stage " + std::to_string(i + 1) + ": expected \"" + expected[i].text +
                  "\", but the window had closed");
    const StageSeen& seen = run.stages[i];
    if (seen.text != expected[i].text)
      return fail("stage " + std::to_string(i + 1) + ": expected \"" + expected[i].text + "\", saw \"" + seen.text +
                  "\" for " + std::to_string(seen.ms) + " ms");
    if (seen.ms < expected[i].ms - toleranceMs || seen.ms > expected[i].ms + lateMs)
      return fail("stage " + std::to_string(i + 1) + " \"" + seen.text + "\": expected " +
                  std::to_string(expected[i].ms - toleranceMs) + " to " + std::to_string(expected[i].ms + lateMs) +
                  " ms, it lasted " + std::to_string(seen.ms) + " ms");
  }
  if (run.stages.size() > expected.size())
    return fail("after the expected stages the panel still showed \"" + run.stages[expected.size()].text + "\"");
  return ::testing::AssertionSuccess();
}

}  // namespace halvex::e2e

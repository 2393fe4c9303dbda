// "/CLOSEALL" against stand-in interface and engine windows in processes of their own.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Driver.h"
#include "SetupFolder.h"
#include "SetupRun.h"

namespace halvex::e2e {
namespace {

constexpr char kUiClass[] = "TMainHxUI5Form";
constexpr char kEngineClass[] = "Halvex Backup 5 Server Class Name";
// Both runs take 21 s on a quiet machine.
constexpr int kRunTimeoutMs = 120000;

const std::vector<StageExpected> kCloseAllStages = {
    Waiting(), {"Finding and closing the UI", 8000}, {"Finding and closing the engine", 8000}};

// When a stand-in program ended, as the ticks of a setup run saw it.
class EndWatch {
 public:
  explicit EndWatch(const Process& process) : process_(process) {}
  void Tick(const RunClock& now) {
    if (ended_) return;
    const long long before = now();
    if (process_.Running())
      lastRunningMs_ = before;
    else
      ended_ = Moment{lastRunningMs_, now()};
  }
  const std::optional<Moment>& Ended() const { return ended_; }

 private:
  const Process& process_;
  long long lastRunningMs_ = 0;  // it ran when the setup program started
  std::optional<Moment> ended_;
};

// A program asked to close when stage `stage` began should end after that and within the allowance
// for a late step; both compared as the same observer saw them, never against the time it first
// saw the setup window.
::testing::AssertionResult EndedSoonAfter(const char* what, const EndWatch& watch, const SetupRunResult& run,
                                          std::size_t stage) {
  if (run.stages.size() <= stage) return ::testing::AssertionFailure() << "the run never reached stage " << stage + 1;
  if (!watch.Ended()) return ::testing::AssertionFailure() << "the " << what << " never ended";
  const Moment& asked = run.stages[stage].began;
  const Moment& ended = *watch.Ended();
  const long long allowedMs = 1000 + LateAllowanceMs();
  const std::string seen = "the " + std::string(what) + " ended " + std::to_string(ended.earliestMs) + " to " +
                           std::to_string(ended.latestMs) + " ms after the setup program started; \"" +
                           run.stages[stage].text + "\" began " + std::to_string(asked.earliestMs) + " to " +
                           std::to_string(asked.latestMs) + " ms";
  std::printf("%s\n", seen.c_str());  // kept in the test log, as the stages are
  if (ended.latestMs < asked.earliestMs) return ::testing::AssertionFailure() << seen << ": before it was asked";
  if (ended.earliestMs - asked.latestMs > allowedMs)
    return ::testing::AssertionFailure() << seen << ": more than " << allowedMs << " ms after it was asked";
  return ::testing::AssertionSuccess() << seen;
}

TEST(CloseAllTest, LegacysetupClosesTheInterfaceFirstAndTheEngineAfterItsPause) {
  const SetupFolder folder = MakeSetupFolder("CloseAll legacysetup");
  Process ui = Process::Start("\"" + StandInWindowExe() + "\" /ui");
  Process engine = Process::Start("\"" + StandInWindowExe() + "\" /engine");
  ASSERT_TRUE(WaitUntil([] { return FindWindowA(kUiClass, nullptr) && FindWindowA(kEngineClass, nullptr); }, kPromptMs))
      << "the stand-in windows did not appear";

  EndWatch uiWatch(ui), engineWatch(engine);
  const SetupRunResult run = RunSetup(folder.legacysetup, "/CLOSEALL", kRunTimeoutMs, [&](const RunClock& now) {
    uiWatch.Tick(now);
    engineWatch.Tick(now);
  });
  EXPECT_TRUE(StagesMatch(kCloseAllStages, run));
  EXPECT_EQ(0u, run.exitCode.value_or(999)) << "exit code of legacysetup /CLOSEALL";
  // The interface goes when its stage begins, the engine only once the interface's pause is over.
  EXPECT_TRUE(EndedSoonAfter("interface", uiWatch, run, 1));
  EXPECT_TRUE(EndedSoonAfter("engine", engineWatch, run, 2));
  EXPECT_EQ(0u, ui.WaitForExit(kPromptMs).value_or(999)) << "the interface did not end through WM_CLOSE";
  EXPECT_EQ(0u, engine.WaitForExit(kPromptMs).value_or(999)) << "the engine did not end through WM_CLOSE";
}

TEST(CloseAllTest, SvcsetupWaitsOutBothPausesWhenNothingRuns) {
  const SetupFolder folder = MakeSetupFolder("CloseAll svcsetup");
  ASSERT_FALSE(FindWindowA(kUiClass, nullptr) || FindWindowA(kEngineClass, nullptr))
      << "a stand-in window of another test is still open";
  const SetupRunResult run = RunSetup(folder.svcsetup, "/closeall", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch(kCloseAllStages, run)) << "the switch in small letters works the same";
  EXPECT_EQ(0u, run.exitCode.value_or(999)) << "exit code of svcsetup /closeall";
}

}  // namespace
}  // namespace halvex::e2e

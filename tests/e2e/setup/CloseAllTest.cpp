// "/CLOSEALL" against stand-in interface and engine windows in processes of their own.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "Driver.h"
#include "SetupFolder.h"
#include "SetupRun.h"

namespace halvex::e2e {
namespace {

constexpr char kUiClass[] = "TMainHxUI5Form";
constexpr char kEngineClass[] = "Halvex Backup 5 Server Class Name";

const std::vector<StageExpected> kCloseAllStages = {
    Waiting(), {"Finding and closing the UI", 8000}, {"Finding and closing the engine", 8000}};

TEST(CloseAllTest, LegacysetupClosesTheInterfaceFirstAndTheEngineAfterItsPause) {
  const SetupFolder folder = MakeSetupFolder("CloseAll legacysetup");
  Process ui = Process::Start("\"" + StandInWindowExe() + "\" /ui");
  Process engine = Process::Start("\"" + StandInWindowExe() + "\" /engine");
  ASSERT_TRUE(WaitUntil([] { return FindWindowA(kUiClass, nullptr) && FindWindowA(kEngineClass, nullptr); }, 10000))
      << "the stand-in windows did not appear";

  long long uiGone = -1, engineGone = -1;
  const SetupRunResult run = RunSetup(folder.legacysetup, "/CLOSEALL", 45000, [&](long long at) {
    if (uiGone < 0 && !ui.Running()) uiGone = at;
    if (engineGone < 0 && !engine.Running()) engineGone = at;
  });
  std::printf("interface closed %lld ms, engine %lld ms after the window appeared\n", uiGone, engineGone);
  EXPECT_TRUE(StagesMatch(kCloseAllStages, run));
  EXPECT_EQ(0u, run.exitCode.value_or(999)) << "exit code of legacysetup /CLOSEALL";
  // The interface goes when its stage begins, the engine only once the interface's pause is over.
  EXPECT_NEAR(5000, uiGone, 1000) << "the interface should close about 5000 ms after the window appeared"
                                  << " (-1: it never closed)";
  EXPECT_NEAR(13000, engineGone, 1000) << "the engine should close about 13000 ms after the window appeared"
                                       << " (-1: it never closed)";
  EXPECT_EQ(0u, ui.WaitForExit(1000).value_or(999)) << "the interface did not end through WM_CLOSE";
  EXPECT_EQ(0u, engine.WaitForExit(1000).value_or(999)) << "the engine did not end through WM_CLOSE";
}

TEST(CloseAllTest, SvcsetupWaitsOutBothPausesWhenNothingRuns) {
  const SetupFolder folder = MakeSetupFolder("CloseAll svcsetup");
  ASSERT_FALSE(FindWindowA(kUiClass, nullptr) || FindWindowA(kEngineClass, nullptr))
      << "a stand-in window of another test is still open";
  const SetupRunResult run = RunSetup(folder.svcsetup, "/closeall", 45000);
  EXPECT_TRUE(StagesMatch(kCloseAllStages, run)) << "the switch in small letters works the same";
  EXPECT_EQ(0u, run.exitCode.value_or(999)) << "exit code of svcsetup /closeall";
}

}  // namespace
}  // namespace halvex::e2e

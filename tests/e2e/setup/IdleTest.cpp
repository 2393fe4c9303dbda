// Runs without a known switch: the window as it looks, shown for the start delay, then closed, exit 0.
#include <windows.h>
#include <gtest/gtest.h>

#include <future>

#include "SetupFolder.h"
#include "SetupRun.h"

namespace halvex::e2e {
namespace {

// Runs setup programs with no switch, or with an argument they do not act on, four at once. It
// then checks each result in turn: a single waiting stage, exit code 0, and a borderless, centred
// window with the expected size and titles.
TEST(IdleTest, ClosesAfterTheStartDelayWithoutDoingAnything) {
  const SetupFolder folder = MakeSetupFolder("Idle");
  struct Case {
    std::string exe;
    std::string arguments;
  };
  const std::vector<Case> cases = {
      {folder.svcsetup, ""}, {folder.svcsetup, "/INSTALL"}, {folder.svcsetup, "isrv"}, {folder.legacysetup, ""}};
  // The runs share nothing, so they go side by side.
  std::vector<std::future<SetupRunResult>> runs;
  // Each task copies its case, and launch::async starts it at once; a deferred task would only run
  // inside get(), one after another.
  for (const Case& c : cases)
    runs.push_back(std::async(std::launch::async, [c] { return RunSetup(c.exe, c.arguments, 60000); }));

  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SetupRunResult run = runs[i].get();
    SCOPED_TRACE(cases[i].exe + " with arguments `" + cases[i].arguments + "`");
    EXPECT_TRUE(StagesMatch({Waiting()}, run));
    EXPECT_EQ(0u, run.exitCode.value_or(999)) << "exit code";
    EXPECT_EQ(273, run.clientSize.cx) << "client width";
    EXPECT_EQ(55, run.clientSize.cy) << "client height";
    EXPECT_EQ(0, run.style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER)) << "the window must have no border or title bar";
    // The window has no border, so its outer size equals the client size and 273 can stand for the
    // full width. Integer division drops the half pixel: a 1024 wide screen gives 751 / 2 = 375.
    EXPECT_EQ((screenWidth - 273) / 2, run.windowRect.left) << "not centred horizontally";
    EXPECT_EQ((screenHeight - 55) / 2, run.windowRect.top) << "not centred vertically";
    EXPECT_EQ("Halvex Service Installer", run.caption) << "window caption";
    EXPECT_EQ(std::vector<std::string>{"Halvex Service Installer"}, run.taskBarTitles)
        << "the program's entry on the task bar and in Alt+Tab";
  }
}

}  // namespace
}  // namespace halvex::e2e

// svcsetup "/ISRV" and "/USRV" against the real service control manager, with the stand-in engine.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "Driver.h"
#include "Paths.h"
#include "ServiceProbe.h"
#include "SetupFolder.h"
#include "SetupRun.h"

namespace halvex::e2e {
namespace {

// The longest run takes 28 s on a quiet machine.
constexpr int kRunTimeoutMs = 120000;

class ServiceSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveEngineService();  // a run that died earlier may have left it behind
    folder = MakeSetupFolder("Service " + FolderName());
  }
  // The setup folder's name after "Service ": the test's own, unless a row of a table gives one.
  virtual std::string FolderName() const { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  void TearDown() override {
    RemoveEngineService();
    EXPECT_FALSE(QueryEngineService().registered) << "the test could not remove the service registration";
  }

  std::string EngineLog() const { return ReadFileBytes(folder.dir + "\\hxengine.log"); }

  void ExpectRegisteredAndRunning(const std::string& startName) {
    const ServiceSeen seen = QueryEngineService();
    ASSERT_TRUE(seen.registered) << "the service HalvexBackUp5 is not registered; engine log:\n" << EngineLog();
    EXPECT_EQ("Halvex Backup Service 5", seen.displayName);
    EXPECT_EQ("\"" + folder.engine + "\"", seen.binaryPath) << "the quoted path of hxengine.exe beside svcsetup.exe";
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS), seen.type) << "service type";
    EXPECT_EQ(static_cast<DWORD>(SERVICE_AUTO_START), seen.startType) << "start type";
    EXPECT_EQ(static_cast<DWORD>(SERVICE_ERROR_NORMAL), seen.errorControl) << "error control";
    EXPECT_EQ(startName, seen.startName) << "service account";
    EXPECT_TRUE(WaitForEngineState(SERVICE_RUNNING, kPromptMs))
        << "the service is not running (state " << QueryEngineService().state << "); engine log:\n"
        << EngineLog();
  }

  SetupFolder folder;
};

std::string CurrentUser() {
  char name[256];
  DWORD size = sizeof name;
  return GetUserNameA(name, &size) ? name : "";
}

// Where the programs lie: a folder with a blank in its name, as under Program Files, and one whose
// letters the ANSI code page lacks, which only the wide calls can name.
struct InstallFolder {
  const char* row;
  const char* name;
};

class InstallFolderTest : public ServiceSetupTest, public ::testing::WithParamInterface<InstallFolder> {
 protected:
  std::string FolderName() const override { return GetParam().name; }
};

TEST_P(InstallFolderTest, InstallsForTheSystemAccountThenUninstalls) {
  const SetupRunResult install = RunSetup(folder.svcsetup, "/ISRV", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch({Waiting(),
                           {"Installing service", 3000},
                           {"Service installed", 5000},
                           {"Starting service", 3000},
                           {"Service started", 3000}},
                          install));
  EXPECT_EQ(0u, install.exitCode.value_or(999)) << "exit code of svcsetup /ISRV";
  ExpectRegisteredAndRunning("LocalSystem");

  const SetupRunResult remove = RunSetup(folder.svcsetup, "/USRV", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch(
      {Waiting(), {"Stopping service", 3000}, {"Service stopped", 5000}, {"Uninstalling service", 8000}}, remove));
  EXPECT_EQ(0u, remove.exitCode.value_or(999)) << "exit code of svcsetup /USRV";
  // The engine removes it, started at the last stage's start and emulated in the 32-bit build.
  EXPECT_TRUE(WaitUntil([] { return !QueryEngineService().registered; }, kPromptMs))
      << "the engine's uninstall did not remove the registration; engine log:\n"
      << EngineLog();
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFolderTest,
                         ::testing::Values(InstallFolder{"Blank", "Install and remove"},
                                           InstallFolder{"OutsideAnsiCodePage", "Łódź-日本 install"}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(ServiceSetupTest, InstallsForTheCurrentUserAndKeepsThePasswordOutOfSight) {
  const std::string user = CurrentUser();
  ASSERT_FALSE(user.empty()) << "GetUserNameA failed";
  const std::string password = "Pass word 7x!";
  const SetupRunResult install = RunSetup(folder.svcsetup, "/ISRV " + user + " \"" + password + "\"", kRunTimeoutMs);
  // The grant succeeds silently, so its stage text stays for its own pause and the one after it.
  EXPECT_TRUE(StagesMatch({Waiting(),
                           {"Installing service", 3000},
                           {"Service installed", 5000},
                           {"Giving logon privileges to the user", 6000},
                           {"Starting service", 3000},
                           {"Service started", 3000}},
                          install));
  EXPECT_EQ(0u, install.exitCode.value_or(999));
  ExpectRegisteredAndRunning(".\\" + user);

  for (const auto& stage : install.stages)
    EXPECT_EQ(std::string::npos, stage.text.find(password)) << "the password showed in the window: " << stage.text;
  EXPECT_EQ("", RegistryValuesContaining(password)) << "registry values of the service hold the password";
  EXPECT_EQ("", FilesContaining(folder.dir, password)) << "files beside the programs hold the password";
}

TEST_F(ServiceSetupTest, UnknownAccountShowsTheGrantErrorAndStillStarts) {
  const SetupRunResult install = RunSetup(folder.svcsetup, "/ISRV nosuchuser_hx5 pw", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch({Waiting(),
                           {"Installing service", 3000},
                           {"Service installed", 5000},
                           {"Giving logon privileges to the user", 3000},
                           {"Error while giving privileges", 6000},
                           {"Starting service", 3000},
                           {"Service started", 3000}},
                          install));
  EXPECT_EQ(0u, install.exitCode.value_or(999));
  // Wine registers any account and runs the service as the Unix user whatever it says.
  ExpectRegisteredAndRunning(".\\nosuchuser_hx5");
}

TEST_F(ServiceSetupTest, LegacysetupIgnoresTheServiceSwitches) {
  const SetupRunResult install = RunSetup(folder.legacysetup, "/ISRV", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch({Waiting()}, install)) << "legacysetup /ISRV";
  EXPECT_EQ(0u, install.exitCode.value_or(999));
  EXPECT_FALSE(QueryEngineService().registered) << "legacysetup /ISRV registered the service";

  ASSERT_TRUE(RegisterEngineDirectly(folder.engine)) << "the fixture registration failed";
  const SetupRunResult remove = RunSetup(folder.legacysetup, "/usrv", kRunTimeoutMs);
  EXPECT_TRUE(StagesMatch({Waiting()}, remove)) << "legacysetup /usrv";
  EXPECT_EQ(0u, remove.exitCode.value_or(999));
  EXPECT_TRUE(QueryEngineService().registered) << "legacysetup /usrv removed the service";
}

}  // namespace
}  // namespace halvex::e2e

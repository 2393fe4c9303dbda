// Transcripts of "/USRV" and of the two service requests under it.
#include "OperationTest.h"
#include "Services.h"

namespace halvex::testing {
namespace {

using Events = std::vector<std::string>;

// One outcome of the stop request: the first two flags script the fake, the events are the service
// calls expected from them, and the last text is what the window then shows.
struct StopCase {
  const char* name;
  bool serviceOpens;
  bool stopAccepted;
  Events request;
  const char* shown;
};

class UninstallServiceTest : public OperationTest, public ::testing::WithParamInterface<StopCase> {};

// The engine's own uninstall runs whatever became of the stop.
TEST_P(UninstallServiceTest, StopsThenStartsTheEnginesUninstall) {
  const StopCase& c = GetParam();
  fake.serviceOpens = c.serviceOpens;
  fake.stopAccepted = c.stopAccepted;
  form.UninstallService();
  // Only the request and its result text vary by row. The stages around them, the 5000 ms after
  // the result and the launch of the engine stay the same. The engine's path has no quotes of its
  // own here, because ShellExecuteW takes the file and its parameters as separate arguments.
  EXPECT_TRUE(SameTranscript(
      Flatten({Stage("Stopping service", 3000),
               c.request,
               Stage(c.shown, 5000),
               Stage("Uninstalling service", 3000),
               {"ShellExecuteW(null, \"open\", \"C:\\Halvex Setup\\hxengine.exe\", \"/uninstall /silent\", null, 1)",
                "Sleep 5000", "Close window"}}),
      fake.events));
}

// "Refused" and "NotRegistered" show the same text, so only the calls tell them apart. When the
// service does not open, no ControlService is sent, which leaves the scripted stop answer unused,
// and the manager alone is closed because there is no service handle.
INSTANTIATE_TEST_SUITE_P(Stops, UninstallServiceTest,
                         ::testing::Values(StopCase{"Accepted",
                                                    true,
                                                    true,
                                                    {"OpenSCManagerW(null, null, 0x1) -> scm#1",
                                                     "OpenServiceW(scm#1, \"HalvexBackUp5\", 0xF01FF) -> svc#1",
                                                     "ControlService(svc#1, 1, status) -> TRUE",
                                                     "CloseServiceHandle(svc#1)", "CloseServiceHandle(scm#1)"},
                                                    "Service stopped"},
                                           StopCase{"Refused",
                                                    true,
                                                    false,
                                                    {"OpenSCManagerW(null, null, 0x1) -> scm#1",
                                                     "OpenServiceW(scm#1, \"HalvexBackUp5\", 0xF01FF) -> svc#1",
                                                     "ControlService(svc#1, 1, status) -> FALSE",
                                                     "CloseServiceHandle(svc#1)", "CloseServiceHandle(scm#1)"},
                                                    "Couldn't stop service"},
                                           StopCase{"NotRegistered",
                                                    false,
                                                    true,
                                                    {"OpenSCManagerW(null, null, 0x1) -> scm#1",
                                                     "OpenServiceW(scm#1, \"HalvexBackUp5\", 0xF01FF) -> null",
                                                     "CloseServiceHandle(scm#1)"},
                                                    "Couldn't stop service"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the request functions directly, without the form, while the inherited teardown still
// checks that handles are released.
class ServiceRequestTest : public OperationTest {};

// Both functions must stop at the null manager. Each adds a single event, so opening a service or
// closing the null handle would show up as an extra step in the transcript.
TEST_F(ServiceRequestTest, NoManagerMeansNoRequestAndFalse) {
  fake.managerOpens = false;
  EXPECT_FALSE(StartServiceByName(FakeServiceCalls(), "HalvexBackUp5"));
  EXPECT_FALSE(StopServiceByName(FakeServiceCalls(), "HalvexBackUp5"));
  EXPECT_TRUE(SameTranscript({"OpenSCManagerW(null, null, 0x1) -> null", "OpenSCManagerW(null, null, 0x1) -> null"},
                             fake.events));
}

}  // namespace
}  // namespace halvex::testing

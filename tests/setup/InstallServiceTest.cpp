// Transcripts of "/ISRV": registration, the logon-right stage, the start, and every failure on the way.
#include "OperationTest.h"

namespace halvex::testing {
namespace {

using Events = std::vector<std::string>;

class InstallServiceTest : public OperationTest {};

// Builds the two registration events. The manager's name goes into both, so "null" describes a
// manager that did not open and a CreateServiceW call that is made all the same. The account text
// is inserted as it stands and must carry its own quotes, since it covers two arguments: "null,
// null" or a quoted name and password. The inner quotes around the engine's path belong to the
// value itself, as its folder contains a blank.
Events Registration(const std::string& manager, const std::string& account, const std::string& result) {
  return {"OpenSCManagerW(\"\", \"ServicesActive\", 0x2) -> " + manager,
          "CreateServiceW(" + manager +
              ", \"HalvexBackUp5\", \"Halvex Backup Service 5\", 0xF01FF, 0x10, 0x2, 0x1, "
              "\"\"C:\\Halvex Setup\\hxengine.exe\"\", null, null, null, " +
              account + ") -> " + result};
}

// The start request through a second manager and service handle; the registration's are still open.
Events StartRequest(bool accepted) {
  // Handles are numbered within their kind, and the registration already took scm#1 and svc#1. The
  // number 2 therefore shows that the start opens handles of its own; both are closed before the
  // result text appears.
  const std::string scm = "scm#2", svc = "svc#2";
  return Flatten(
      {{"OpenSCManagerW(null, null, 0x1) -> " + scm, "OpenServiceW(" + scm + ", \"HalvexBackUp5\", 0xF01FF) -> " + svc,
        "StartServiceW(" + svc + ", 0, null) -> " + (accepted ? "TRUE" : "FALSE"), "CloseServiceHandle(" + svc + ")",
        "CloseServiceHandle(" + scm + ")"},
       Stage(accepted ? "Service started" : "Service couldn't start. Read the FAQ", 3000)});
}

// The service handle is closed before its manager, and the window goes last. Both registration
// handles stay open through the grant and the start request.
const Events kReleaseAndClose = {"CloseServiceHandle(svc#1)", "CloseServiceHandle(scm#1)", "Close window"};

// Account and Password are left as the form sets them up. The transcript then has null for both
// arguments and goes straight from "Service installed" to the start, with no policy or lookup
// calls between.
TEST_F(InstallServiceTest, WithoutAccountRegistersForTheSystemAccountAndStarts) {
  form.InstallService();
  EXPECT_TRUE(SameTranscript(Flatten({Stage("Installing service", 3000), Registration("scm#1", "null, null", "svc#1"),
                                      Stage("Service installed", 5000), Stage("Starting service", 3000),
                                      StartRequest(true), kReleaseAndClose}),
                             fake.events));
}

// A refused start changes the final text only: the same handles are closed, and no call that would
// remove the new service is expected.
TEST_F(InstallServiceTest, RefusedStartIsReportedAndTheRegistrationStays) {
  fake.startAccepted = false;
  form.InstallService();
  EXPECT_TRUE(SameTranscript(Flatten({Stage("Installing service", 3000), Registration("scm#1", "null, null", "svc#1"),
                                      Stage("Service installed", 5000), Stage("Starting service", 3000),
                                      StartRequest(false), kReleaseAndClose}),
                             fake.events));
}

struct AccountCase {
  const char* account;
  const char* password;
  const char* registeredAs;  // start name and password as CreateServiceW receives them
};

// gtest finds this overload through the namespace of AccountCase and uses it to describe the
// parameter. The rows have no name field, so this text tells a failing one from the others.
void PrintTo(const AccountCase& c, std::ostream* out) {
  *out << "account \"" << c.account << "\" password \"" << c.password << "\"";
}

class InstallWithAccountTest : public InstallServiceTest, public ::testing::WithParamInterface<AccountCase> {};

// The two uses of the account differ. "bob" is registered as ".\bob" but looked up as plain "bob",
// while "VM\bob" already names its domain and is passed unchanged to both.
TEST_P(InstallWithAccountTest, RegistersTheStartNameAndGrantsTheAccountAsTyped) {
  const AccountCase& c = GetParam();
  form.Account = c.account;
  form.Password = c.password;
  form.InstallService();
  const std::string lookedUp = "LookupAccountNameW(null, \"" + std::string(c.account) + "\", ";
  // The lone "Sleep 3000" after LsaClose is a pause without a new text, so it stands outside the
  // Stage calls. It follows a failed grant too.
  EXPECT_TRUE(
      SameTranscript(Flatten({Stage("Installing service", 3000),
                              Registration("scm#1", c.registeredAs, "svc#1"),
                              Stage("Service installed", 5000),
                              Stage("Giving logon privileges to the user", 3000),
                              {"LsaOpenPolicy(\"\" 0/2, zero attributes, 0xF0FFF) -> 0x0 policy#1",
                               lookedUp + "null, 0, domain, 259) -> FALSE", "LocalAlloc(0x40, 28) -> sid#1",
                               lookedUp + "sid#1, 28, domain, 3) -> TRUE",
                               "LsaAddAccountRights(policy#1, sid#1, [\"SeServiceLogonRight\" 38/40], 1) -> 0x0",
                               "LocalFree(sid#1)", "LsaClose(policy#1)", "Sleep 3000"},
                              Stage("Starting service", 3000),
                              StartRequest(true),
                              kReleaseAndClose}),
                     fake.events));
  // The row with the empty password passes without a search, since an empty string would be found
  // in any caption.
  ExpectPasswordNotShown(c.password);
}

INSTANTIATE_TEST_SUITE_P(Accounts, InstallWithAccountTest,
                         ::testing::Values(AccountCase{"bob", "pa ss", "\".\\bob\", \"pa ss\""},
                                           AccountCase{"VM\\bob", "x9", "\"VM\\bob\", \"x9\""},
                                           // no password: an empty one, not an absent one
                                           AccountCase{"bob", "", "\".\\bob\", \"\""},
                                           // letters outside the ANSI code page arrive whole
                                           AccountCase{"Łukasz-日本", "hasło 密码",
                                                       "\".\\Łukasz-日本\", \"hasło 密码\""}));

// An unknown account makes the grant show its error and return, so the install goes on to the
// start. This differs from a failing second lookup, which throws and ends the install.
TEST_F(InstallServiceTest, FailedGrantIsShownAndTheStartStillFollows) {
  form.Account = "nosuchuser";
  form.Password = "pw";
  fake.sidSize = 0;
  form.InstallService();
  EXPECT_TRUE(SameTranscript(Flatten({Stage("Installing service", 3000),
                                      Registration("scm#1", "\".\\nosuchuser\", \"pw\"", "svc#1"),
                                      Stage("Service installed", 5000),
                                      Stage("Giving logon privileges to the user", 3000),
                                      {"LsaOpenPolicy(\"\" 0/2, zero attributes, 0xF0FFF) -> 0x0 policy#1",
                                       "LookupAccountNameW(null, \"nosuchuser\", null, 0, domain, 259) -> FALSE"},
                                      Stage("Error while giving privileges", 3000),
                                      {"LsaClose(policy#1)", "Sleep 3000"},
                                      Stage("Starting service", 3000),
                                      StartRequest(true),
                                      kReleaseAndClose}),
                             fake.events));
}

struct RegistrationFailure {
  const char* name;
  bool managerOpens;
  // The code scripted for CreateServiceW. It is also the one reported when the manager did not
  // open, because the form makes the call with the null manager and reads the error afterwards.
  DWORD error;
  const char* systemText;  // null: the system has no text for the code
  const char* shown;
};

class RegistrationFailureTest : public InstallServiceTest, public ::testing::WithParamInterface<RegistrationFailure> {};

// A failed registration ends in two texts, the detailed one and then the general one, without any
// grant or start. The window still closes, unlike after the exception of a failed lookup.
TEST_P(RegistrationFailureTest, ShowsTheSystemTextThenGivesUp) {
  const RegistrationFailure& c = GetParam();
  fake.managerOpens = c.managerOpens;
  fake.createError = c.error;
  // The entry is erased first so that a row with null text has none, whatever the default table
  // holds. The check that follows also keeps a null pointer out of the string assignment.
  fake.messages.erase(c.error);
  if (c.systemText) fake.messages[c.error] = c.systemText;
  form.Account = "bob";
  form.Password = "s3cret";
  form.InstallService();
  const std::string manager = c.managerOpens ? "scm#1" : "null";
  const std::string code = std::to_string(c.error);
  // The error is read and turned into text before the manager is closed, as a later call could
  // replace it. The null service handle is not closed, and the manager only if it opened.
  EXPECT_TRUE(SameTranscript(
      Flatten({Stage("Installing service", 3000),
               Registration(manager, "\".\\bob\", \"s3cret\"", "null"),
               {"GetLastError -> " + code, "FormatMessageW(0x1200, null, " + code + ", 0, 256 characters)"},
               Stage(c.shown, 3000),
               Stage("Service installation FAILED", 3000),
               c.managerOpens ? Events{"CloseServiceHandle(scm#1)"} : Events{},
               {"Close window"}}),
      fake.events));
  ExpectPasswordNotShown("s3cret");
}

// Stops, blanks and line ends are cut from the end of the system text before ". Reinstall." is
// added, so "Logon failure... " does not end in a row of stops. The long text has 85 + 85 + 84
// characters and a line end of 2, 256 in all; with its zero it needs 257, one more than the buffer
// holds. It is then dropped whole, not shortened, and shows like a code without text.
INSTANTIATE_TEST_SUITE_P(
    Failures, RegistrationFailureTest,
    ::testing::Values(RegistrationFailure{"AlreadyRegistered", true, 1073, "Service exists.\r\n",
                                          "CreateService FAILED: Service exists. Reinstall."},
                      RegistrationFailure{"NoSystemText", true, 1057, nullptr, "CreateService FAILED: . Reinstall."},
                      RegistrationFailure{"ManagerNotOpened", false, 6, "Invalid handle.\r\n",
                                          "CreateService FAILED: Invalid handle. Reinstall."},
                      RegistrationFailure{"TrailingStopsAndBlanksCut", true, 1069, "Logon failure... \r\n",
                                          "CreateService FAILED: Logon failure. Reinstall."},
                      RegistrationFailure{
                          "TextTooLongForTheBuffer", true, 1057,
                          "This text is far too long for the two hundred and fifty six byte buffer of the tool. "
                          "This text is far too long for the two hundred and fifty six byte buffer of the tool. "
                          "This text is far too long for the two hundred and fifty six byte buffer of the tool.\r\n",
                          "CreateService FAILED: . Reinstall."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halvex::testing

// What each program does with its command line, and the window's start and error routing.
#include "OperationTest.h"

namespace halvex::testing {
namespace {

constexpr char kProgram[] = "\"C:\\Halvex Setup\\setup.exe\"";

struct DispatchCase {
  bool legacy;             // legacysetup's dispatch in place of svcsetup's
  const char* arguments;   // after the program's path
  const char* firstEvent;  // what follows the timer's end
  const char* account = "";
  const char* password = "";
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
  *out << (c.legacy ? "legacysetup" : "svcsetup") << " with arguments `" << c.arguments << "`";
}

class DispatchTest : public OperationTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, RunsTheOperationTheFirstArgumentNames) {
  const DispatchCase& c = GetParam();
  TMainForm legacy(FakeWindowCalls());  // legacysetup's form: the window alone, with no service
  TMainForm& target = c.legacy ? legacy : form;
  fake.commandLine = std::string(kProgram) + c.arguments;
  target.TimerTimer();
  ASSERT_GE(fake.events.size(), 2u) << "the timer event did nothing";
  EXPECT_EQ("KillTimer", fake.events[0]) << "the timer must be off before anything runs";
  EXPECT_EQ(c.firstEvent, fake.events[1]) << "command line: " << fake.commandLine;
  ExpectPasswordNotShown(c.password);
  if (c.legacy) return;  // legacysetup's form has no account or password to read
  EXPECT_EQ(c.account, form.Account) << "Account from: " << fake.commandLine;
  EXPECT_EQ(c.password, form.Password) << "Password from: " << fake.commandLine;
}

constexpr char kClose[] = "Close window";
constexpr char kInstall[] = "Caption \"Installing service\"";
constexpr char kUninstall[] = "Caption \"Stopping service\"";
constexpr char kCloseAll[] = "Caption \"Finding and closing the UI\"";

INSTANTIATE_TEST_SUITE_P(
    Programs, DispatchTest,
    ::testing::Values(DispatchCase{false, "", kClose}, DispatchCase{false, "   ", kClose},
                      DispatchCase{false, " /ISRV", kInstall},
                      DispatchCase{false, " /isrv bob \"pa ss\" extra", kInstall, "bob", "pa ss"},
                      DispatchCase{false, " /IsRv VM\\bob", kInstall, "VM\\bob"},
                      // The command line is read wide: letters outside the ANSI code page stay whole.
                      DispatchCase{false, " /ISRV Łukasz-日本 \"hasło 密码\"", kInstall, "Łukasz-日本", "hasło 密码"},
                      // An empty quoted account stays empty: the password must not become the account.
                      DispatchCase{false, " /ISRV \"\" s3cret", kInstall, "", "s3cret"},
                      DispatchCase{false, " \"\" /ISRV bob pw", kInstall, "bob", "pw"},
                      DispatchCase{false, " /usrv", kUninstall}, DispatchCase{false, " /CloseAll", kCloseAll},
                      DispatchCase{false, " ISRV", kClose}, DispatchCase{false, " /ISRVX", kClose},
                      DispatchCase{false, " -ISRV", kClose}, DispatchCase{false, " \"/ISRV \"", kClose},
                      DispatchCase{false, " /CLOSEALL2", kClose}, DispatchCase{true, "", kClose},
                      DispatchCase{true, " /closeall", kCloseAll}, DispatchCase{true, " /ISRV bob pw", kClose},
                      DispatchCase{true, " /USRV", kClose}));

class FormTest : public OperationTest {};

TEST_F(FormTest, ShowPaintsThenStartsTheFiveSecondTimer) {
  form.FormShow();
  EXPECT_TRUE(SameTranscript({"ProcessMessages", "SetTimer 5000"}, fake.events));
}

TEST_F(FormTest, ExceptionShowsItsMessageForOneSecondAndLeavesTheWindowOpen) {
  form.AppException("Something broke");
  EXPECT_TRUE(SameTranscript(Stage("Something broke", 1000), fake.events));
}

}  // namespace
}  // namespace halvex::testing

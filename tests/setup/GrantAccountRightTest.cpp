// Transcripts of the logon-right grant: each failure's stages, and the failed lookup that ends the install.
#include "OperationTest.h"

namespace halvex::testing {
namespace {

using Events = std::vector<std::string>;

// Start of the policy-opening event; a row appends the status and the handle, as in "0x0 policy#1"
// or "0xC0000022 unknown handle". The 0/2 are the byte counts of the empty system name: no text,
// then two bytes for its terminating zero.
constexpr char kOpenPolicy[] = "LsaOpenPolicy(\"\" 0/2, zero attributes, 0xF0FFF) -> ";
// The first lookup passes no SID buffer and size 0, so FALSE is its normal answer. The event reads
// the same for an unknown account; the size handed back, 28 or 0, decides whether an allocation
// follows.
constexpr char kAskSize[] = "LookupAccountNameW(null, \"bob\", null, 0, domain, 259) -> FALSE";

struct GrantCase {
  // Ends the gtest name, so it must be unique within the suite and hold only letters, digits or
  // underscores.
  const char* name;
  NTSTATUS openStatus;
  DWORD sidSize;
  NTSTATUS addStatus;
  Events expected;
};

class GrantAccountRightTest : public OperationTest, public ::testing::WithParamInterface<GrantCase> {};

// The whole transcript is compared, so an extra window text in the "Granted" row fails the test
// just as a missing call does.
TEST_P(GrantAccountRightTest, ShowsNothingOnSuccessAndOneTextPerFailure) {
  const GrantCase& c = GetParam();
  fake.openPolicyStatus = c.openStatus;
  fake.sidSize = c.sidSize;
  fake.addRightsStatus = c.addStatus;
  form.GrantAccountRight("", "bob", "SeServiceLogonRight");
  EXPECT_TRUE(SameTranscript(c.expected, fake.events));
}

const Events kError = Stage("Error while giving privileges", 3000);

// A SID block is freed before the policy is closed, and a release appears only for what was
// obtained: size 0 leads to no LocalAlloc and so to no LocalFree. The 38/40 counts bytes: 19
// characters of two bytes each, then two more for the zero.
INSTANTIATE_TEST_SUITE_P(
    Branches, GrantAccountRightTest,
    ::testing::Values(
        GrantCase{"Granted",
                  0,
                  28,
                  0,
                  {std::string(kOpenPolicy) + "0x0 policy#1", kAskSize, "LocalAlloc(0x40, 28) -> sid#1",
                   "LookupAccountNameW(null, \"bob\", sid#1, 28, domain, 3) -> TRUE",
                   "LsaAddAccountRights(policy#1, sid#1, [\"SeServiceLogonRight\" 38/40], 1) -> 0x0",
                   "LocalFree(sid#1)", "LsaClose(policy#1)"}},
        // The policy that did not open is never used or closed; its text shows twice, 6000 ms in all.
        GrantCase{"PolicyNotOpened", static_cast<NTSTATUS>(0xC0000022), 28, 0,
                  Flatten({{std::string(kOpenPolicy) + "0xC0000022 unknown handle"},
                           kError,
                           {kAskSize, "LocalAlloc(0x40, 28) -> sid#1",
                            "LookupAccountNameW(null, \"bob\", sid#1, 28, domain, 3) -> TRUE"},
                           kError,
                           {"LocalFree(sid#1)"}})},
        GrantCase{"AccountHasNoSid", 0, 0, 0,
                  Flatten({{std::string(kOpenPolicy) + "0x0 policy#1", kAskSize}, kError, {"LsaClose(policy#1)"}})},
        GrantCase{"RightsCallFails", 0, 28, static_cast<NTSTATUS>(0xC0000001),
                  Flatten({{std::string(kOpenPolicy) + "0x0 policy#1", kAskSize, "LocalAlloc(0x40, 28) -> sid#1",
                            "LookupAccountNameW(null, \"bob\", sid#1, 28, domain, 3) -> TRUE",
                            "LsaAddAccountRights(policy#1, sid#1, [\"SeServiceLogonRight\" 38/40], 1) -> 0xC0000001"},
                           kError,
                           {"LocalFree(sid#1)", "LsaClose(policy#1)"}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookupFailure {
  const char* name;
  DWORD error;
  Events errorText;  // how the code becomes the exception's message
  const char* shown;
};

class FailedLookupTest : public OperationTest, public ::testing::WithParamInterface<LookupFailure> {};

// Run from the timer, as the program does: the exception ends the install, the handles and the
// SID are released once each, and the message stays in the open window.
TEST_P(FailedLookupTest, EndsTheInstallWithTheSystemErrorInTheOpenWindow) {
  const LookupFailure& c = GetParam();
  fake.commandLine = "\"C:\\Halvex Setup\\svcsetup.exe\" /ISRV bob \"pa ss\"";
  // The first lookup still hands back a size, so the SID block is already allocated when the
  // exception leaves the grant.
  fake.secondLookupFails = true;
  fake.secondLookupError = c.error;
  form.TimerTimer();
  // GetLastError must come before the releases, which could overwrite the code. The message
  // appears after the four releases, and no "Close window" follows it.
  EXPECT_TRUE(SameTranscript(
      Flatten({{"KillTimer"},
               Stage("Installing service", 3000),
               {"OpenSCManagerW(\"\", \"ServicesActive\", 0x2) -> scm#1",
                "CreateServiceW(scm#1, \"HalvexBackUp5\", \"Halvex Backup Service 5\", 0xF01FF, 0x10, 0x2, 0x1, "
                "\"\"C:\\Halvex Setup\\hxengine.exe\"\", null, null, null, \".\\bob\", \"pa ss\") -> svc#1"},
               Stage("Service installed", 5000),
               Stage("Giving logon privileges to the user", 3000),
               {std::string(kOpenPolicy) + "0x0 policy#1", kAskSize, "LocalAlloc(0x40, 28) -> sid#1",
                "LookupAccountNameW(null, \"bob\", sid#1, 28, domain, 3) -> FALSE"},
               c.errorText,
               {"LocalFree(sid#1)", "LsaClose(policy#1)", "CloseServiceHandle(svc#1)", "CloseServiceHandle(scm#1)"},
               Stage(c.shown, 1000)}),
      fake.events));
  // Only caption events are searched, because the CreateServiceW event above rightly contains the
  // password.
  ExpectPasswordNotShown("pa ss");
}

// Code 1332 fetches the system text and loses its final stop and line end; code 0 skips
// FormatMessageW and shows a fixed sentence.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailedLookupTest,
    ::testing::Values(LookupFailure{"WithCode",
                                    1332,
                                    {"GetLastError -> 1332", "FormatMessageW(0x1200, null, 1332, 0, 256 characters)"},
                                    "System Error.  Code: 1332.\r\nNo security ID mapped"},
                      LookupFailure{"CodeZero", 0, {"GetLastError -> 0"}, "A call to an OS function failed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace halvex::testing

// SvcSetupDispatch: svcsetup's switches, with the account and password that follow "/ISRV".
#include <algorithm>

#include "AsciiCase.h"
#include "CommandLine.h"
#include "Dispatch.h"
#include "MainForm.h"

namespace halvex {
namespace {

// The account and password are read by position, an empty quoted account counting as an empty
// one: skipping it would move the password into the account, which the registration stores and
// the account lookup receives in the clear.
void ReadAccount(TMainForm& form, std::string_view commandLine) {
  const std::vector<std::string> args = SplitArguments(commandLine, EmptyQuoted::Keep);
  auto at = std::find_if(args.begin(), args.end(), [](const std::string& arg) { return !arg.empty(); });
  const auto after = [&](std::ptrdiff_t n) { return args.end() - at > n ? at[n] : std::string(); };
  form.Account = after(1);
  form.Password = after(2);
}

}  // namespace

void SvcSetupDispatch(TMainForm& form, std::string_view commandLine) {
  const std::vector<std::string> args = SplitArguments(commandLine);
  const std::string command = args.empty() ? std::string() : AsciiUpper(args[0]);
  if (command == "/ISRV") {
    ReadAccount(form, commandLine);
    form.InstallService();
  } else if (command == "/USRV") {
    form.UninstallService();
  } else if (command == "/CLOSEALL") {
    form.CloseAll();
  } else {
    form.Close();
  }
}

}  // namespace halvex

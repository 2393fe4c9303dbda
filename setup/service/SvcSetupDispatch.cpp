// SvcSetupDispatch: svcsetup's switches, with the account and password that follow "/ISRV".
#include "SvcSetupDispatch.h"

#include <algorithm>

#include "AsciiCase.h"
#include "ServiceForm.h"
#include "SetupCommandLine.h"

namespace halvex {

void SvcSetupDispatch(TServiceForm& form, std::string_view commandLine) {
  // One split that keeps empty quoted arguments: the switch is the first argument that is not
  // empty, and the account and password are read by position after it, an empty quoted account
  // counting as an empty one. Skipping it would move the password into the account, which the
  // registration stores and the account lookup receives in the clear.
  const std::vector<std::string> args = SplitArguments(commandLine, EmptyQuoted::Keep);
  const auto at = std::find_if(args.begin(), args.end(), [](const std::string& arg) { return !arg.empty(); });
  const auto after = [&](std::ptrdiff_t n) { return args.end() - at > n ? at[n] : std::string(); };
  const std::string command = AsciiUpper(after(0));
  if (command == "/ISRV") {
    form.Account = after(1);
    form.Password = after(2);
    form.InstallService();
  } else if (command == "/USRV") {
    form.UninstallService();
  } else if (command == "/CLOSEALL") {
    form.CloseAll();
  } else {
    form.Close();
  }
}

void TServiceForm::Dispatch(std::string_view commandLine) { SvcSetupDispatch(*this, commandLine); }

}  // namespace halvex

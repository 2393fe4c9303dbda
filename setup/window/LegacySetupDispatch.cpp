// LegacySetupDispatch: legacysetup understands "/CLOSEALL" only and closes on anything else.
#include "LegacySetupDispatch.h"

#include "AsciiCase.h"
#include "MainForm.h"
#include "SetupCommandLine.h"

namespace halvex {

void LegacySetupDispatch(TMainForm& form, std::string_view commandLine) {
  const std::vector<std::string> args = SplitArguments(commandLine);
  if (!args.empty() && AsciiUpper(args[0]) == "/CLOSEALL")
    form.CloseAll();
  else
    form.Close();
}

}  // namespace halvex

// The two programs' dispatches: which operation the first command-line argument runs.
#pragma once
#include <string_view>

namespace halvex {

class TMainForm;

// svcsetup: "/ISRV" [account [password]], "/USRV", "/CLOSEALL", in any letter case.
void SvcSetupDispatch(TMainForm& form, std::string_view commandLine);

// legacysetup: "/CLOSEALL" alone; it has no services.
void LegacySetupDispatch(TMainForm& form, std::string_view commandLine);

}  // namespace halvex

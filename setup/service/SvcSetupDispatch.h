// SvcSetupDispatch: which operation svcsetup's first command-line argument runs.
#pragma once
#include <string_view>

namespace halvex {

class TServiceForm;

// "/ISRV" [account [password]], "/USRV", "/CLOSEALL", in any letter case; anything else closes
// the window.
void SvcSetupDispatch(TServiceForm& form, std::string_view commandLine);

}  // namespace halvex

// LegacySetupDispatch: which operation legacysetup's first command-line argument runs.
#pragma once
#include <string_view>

namespace halvex {

class TMainForm;

// "/CLOSEALL" alone, in any letter case, since legacysetup has no services; anything else closes
// the window. It is TMainForm's own dispatch.
void LegacySetupDispatch(TMainForm& form, std::string_view commandLine);

}  // namespace halvex

// RunSetupProgram: the entry of both setup programs, from the window's creation to its closing.
#pragma once
#include <windows.h>

#include "MainForm.h"

namespace halvex {

// Creates the status window of `form` (a TMainForm, or svcsetup's form derived from it), runs its
// message loop until the window closes, and returns the exit code, which is 0 whatever the
// operation's outcome.
int RunSetupProgram(HINSTANCE instance, TMainForm& form);

}  // namespace halvex

// RunSetupProgram: the entry of both setup programs, from the window's creation to its closing.
#pragma once
#include <windows.h>

#include "MainForm.h"

namespace halvex {

// Creates the status window, runs its message loop until the window closes, and returns the exit
// code, which is 0 whatever the operation's outcome.
int RunSetupProgram(HINSTANCE instance, Dispatch dispatch, const ServiceCalls* serviceCalls);

}  // namespace halvex

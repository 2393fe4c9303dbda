// The window-side Win32 calls of the setup operations, gathered in a table so tests can record them.
#pragma once
#include <windows.h>

namespace halvex {

// Every entry defaults to the real function; a test swaps in recording fakes to check the exact
// sequence of stage texts, pauses and calls an operation makes.
struct WindowCalls {
  decltype(&::SetWindowTextW) SetWindowTextW;
  void (*ProcessMessages)();  // dispatches whatever is pending, so a new stage text gets painted
  decltype(&::Sleep) Sleep;
  decltype(&::SetTimer) SetTimer;
  decltype(&::KillTimer) KillTimer;
  decltype(&::DestroyWindow) DestroyWindow;
  decltype(&::FindWindowW) FindWindowW;
  decltype(&::PostMessageW) PostMessageW;
  decltype(&::GetCommandLineW) GetCommandLineW;
};

// The table of the real functions.
const WindowCalls& RealWindowCalls();

}  // namespace halvex

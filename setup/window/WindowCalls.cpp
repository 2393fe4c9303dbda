// The real window-side calls, and the message pump used between stages.
#include "WindowCalls.h"

namespace halvex {
namespace {

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The window was closed under a running operation; the main loop must still see the quit.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

const WindowCalls& RealWindowCalls() {
  static const WindowCalls calls{
      .SetWindowTextW = ::SetWindowTextW,
      .ProcessMessages = ProcessPendingMessages,
      .Sleep = ::Sleep,
      .SetTimer = ::SetTimer,
      .KillTimer = ::KillTimer,
      .DestroyWindow = ::DestroyWindow,
      .FindWindowW = ::FindWindowW,
      .PostMessageW = ::PostMessageW,
      .GetCommandLineW = ::GetCommandLineW,
  };
  return calls;
}

}  // namespace halvex

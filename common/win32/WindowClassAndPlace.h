// What a window of ours needs before CreateWindowEx: its class registered once, and a place
// centred on the screen.
#pragma once
#include <windows.h>

namespace halvex::win32 {

// A window class: what differs between ours; every other field is zero. Its name is wide, and so
// are the texts its windows take.
struct WindowClass {
  const wchar_t* name;
  WNDPROC procedure;
  int windowExtra = 0;           // bytes kept with each window (SetWindowLongPtr)
  bool arrowCursor = false;      // the arrow over the window; otherwise the class sets none
  bool applicationIcon = false;  // the system's application icon, which the task bar and Alt+Tab show
  bool buttonFace = false;       // the button-face colour as background; otherwise the window paints it all
};

// Registers `windowClass` for `instance` unless it is registered there already; false when the
// system refuses it.
bool RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass);

// Where a window stands and how large it is, as CreateWindowEx and SetWindowPos take them.
struct WindowPlace {
  int left;
  int top;
  int width;
  int height;
};

// The place of a window whose outer size is `size`, centred on the primary screen.
WindowPlace CentredOnScreen(SIZE size);

// The outer size of a window without a menu whose client area is `client`.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle);

}  // namespace halvex::win32

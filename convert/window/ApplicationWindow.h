// TApplicationWindow: the program's own top-level window, titled with the application title. It has
// no size, so it is never seen; it owns the main window, which makes it the window the system lists
// for the running program (task bar, Alt+Tab) while the main window keeps its own caption.
#pragma once
#include <windows.h>

#include "win32/WindowProcedure.h"

namespace halvex {

class TApplicationWindow : public win32::ObjectWindow {
 public:
  TApplicationWindow(HINSTANCE instance, const wchar_t* title);
  ~TApplicationWindow();
  // The window that the program's entry brings forward and that a close from the entry closes.
  void SetMainWindow(HWND main) { main_ = main; }
  // Shows the entry without taking the activation from whatever has it.
  void Show();

 private:
  template <class Owner>
  friend LRESULT CALLBACK win32::ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window a user means when choosing the program: an open dialog of the main window, else the
  // main window.
  HWND ForegroundTarget() const;

  HWND main_ = nullptr;
};

}  // namespace halvex

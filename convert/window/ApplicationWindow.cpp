// The application window: activation passed on to the main window and the entry's Close closing it.
// Minimising the entry hides the windows it owns, and restoring shows them again, by themselves.
#include "ApplicationWindow.h"

#include <stdexcept>

#include "win32/WindowClassAndPlace.h"

namespace halvex {
namespace {

constexpr wchar_t kClassName[] = L"THalvexApplication";
// Posted to itself when activated, so the activation is passed on once the system has finished
// activating this window: a SetActiveWindow made inside WM_ACTIVATE is not always honoured by Wine.
constexpr UINT kPassActivationOn = WM_APP + 1;

struct PopupSearch {
  HWND main;
  HWND found;
};

// A visible, enabled window owned by the main window: a message box or a file dialog.
BOOL CALLBACK FindOwnedPopup(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<PopupSearch*>(param);
  if (GetWindow(window, GW_OWNER) != search->main || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

TApplicationWindow::TApplicationWindow(HINSTANCE instance, const wchar_t* title) {
  if (!win32::RegisterWindowClass(
          instance,
          {.name = kClassName, .procedure = win32::ObjectWindowProc<TApplicationWindow>, .applicationIcon = true}))
    throw std::runtime_error("Cannot register the window class");
  // A popup is not grown to a minimum size, so it stays empty; the system menu and minimise box
  // give the entry its Minimize, Restore and Close.
  const win32::WindowPlace place = win32::CentredOnScreen({0, 0});
  CreateWindowExW(0, kClassName, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, place.left, place.top,
                  place.width, place.height, nullptr, nullptr, instance, this);
  if (!Handle()) throw std::runtime_error("Cannot create the window");
}

TApplicationWindow::~TApplicationWindow() {
  if (Handle()) DestroyWindow(Handle());
}

void TApplicationWindow::Show() { ShowWindow(Handle(), SW_SHOWNOACTIVATE); }

HWND TApplicationWindow::ForegroundTarget() const {
  // Hidden: minimised with the entry, or on its way out as the program closes.
  if (!main_ || !IsWindow(main_) || !IsWindowVisible(main_)) return nullptr;
  PopupSearch search{main_, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindOwnedPopup, reinterpret_cast<LPARAM>(&search));
  return search.found ? search.found : main_;
}

LRESULT TApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Chosen on the task bar or with Alt+Tab: the user means the window they can see.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) PostMessageW(Handle(), kPassActivationOn, 0, 0);
      break;
    case kPassActivationOn:
      if (GetActiveWindow() == Handle())
        if (HWND target = ForegroundTarget()) SetActiveWindow(target);
      return 0;
    case WM_CLOSE:
      // Close on the entry closes the program as the main window's own Close does.
      if (main_ && IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
      return 0;
  }
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

}  // namespace halvex

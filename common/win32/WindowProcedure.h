// The window procedure of the window classes whose windows are C++ objects, and the guards that
// keep every exception on our side of the system, which every window and dialog procedure of ours
// runs its handling in: a handler that throws gets the default handling instead, so a paint is
// still validated and the message loop goes on.
#pragma once
#include <windows.h>

namespace halvex::win32 {

// Runs `handle`; should it throw anything, `fallback` gives the answer instead.
template <class Handle, class Fallback>
auto Guarded(Handle&& handle, Fallback&& fallback) noexcept -> decltype(handle()) {
  try {
    return handle();
  } catch (...) {
    return fallback();
  }
}

template <class Handle>
LRESULT GuardMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Handle&& handle) noexcept {
  return Guarded(handle, [&] { return DefWindowProcW(window, message, wParam, lParam); });
}

// In a dialog procedure FALSE is the default handling: the dialog manager then handles the message.
template <class Handle>
INT_PTR GuardDialogMessage(Handle&& handle) noexcept {
  return Guarded(handle, [] { return INT_PTR{FALSE}; });
}

// For a class whose every window belongs to one C++ object, passed as CreateWindowEx's last
// argument. The object is told its window at WM_NCCREATE and that it has none at WM_NCDESTROY,
// the window's last message; between them it handles every message:
//   void AttachWindow(HWND window);   LRESULT HandleMessage(UINT, WPARAM, LPARAM);
// ObjectWindow below gives the first; the owner writes the second.
template <class Owner>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    owner->AttachWindow(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  if (!owner) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->AttachWindow(nullptr);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return GuardMessage(window, message, wParam, lParam, [&] { return owner->HandleMessage(message, wParam, lParam); });
}

// The base of an object that owns one window of an ObjectWindowProc class: it holds the handle
// the procedure gives it, null before WM_NCCREATE and after WM_NCDESTROY. The owner declares
// ObjectWindowProc its friend for its own HandleMessage.
class ObjectWindow {
 public:
  HWND Handle() const { return handle_; }

 protected:
  ObjectWindow() = default;
  ~ObjectWindow() = default;
  ObjectWindow(const ObjectWindow&) = delete;
  ObjectWindow& operator=(const ObjectWindow&) = delete;

 private:
  template <class Owner>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  void AttachWindow(HWND window) { handle_ = window; }

  HWND handle_ = nullptr;
};

}  // namespace halvex::win32

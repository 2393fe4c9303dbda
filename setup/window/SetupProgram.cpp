// The setup window on screen: borderless, centred, one bevelled panel, a 5 s start timer.
#include "SetupProgram.h"

#include <exception>

#include "StatusPanel.h"
#include "win32/GdiScopes.h"
#include "win32/WideText.h"
#include "win32/WindowClassAndPlace.h"
#include "win32/WindowProcedure.h"

namespace halvex {
namespace {

constexpr wchar_t kFormClass[] = L"TMainForm";
constexpr int kClientWidth = 273;
constexpr int kClientHeight = 55;

// The form's window: the programs' one window procedure hands it the form's messages.
class FormWindow {
 public:
  explicit FormWindow(TMainForm& form) : form_(form) {}

  // The form keeps naming its window once it is gone, so a call made after Close fails on a dead
  // handle rather than acting on no window at all.
  void AttachWindow(HWND window) {
    if (window) form_.Handle = window;
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_TIMER:
        if (wParam == form_.Timer) form_.TimerTimer();  // routes its own errors to the panel
        return 0;
      case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(form_.Handle, message, wParam, lParam);
  }

 private:
  TMainForm& form_;
};

}  // namespace

int RunSetupProgram(HINSTANCE instance, TMainForm& form) {
  if (!win32::RegisterWindowClass(instance, {.name = kFormClass,
                                             .procedure = win32::ObjectWindowProc<FormWindow>,
                                             .arrowCursor = true,
                                             .buttonFace = true}) ||
      !RegisterStatusPanel(instance))
    return 0;
  const win32::Font font(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                     L"Times New Roman"));

  FormWindow window(form);
  // Borderless, so the window rectangle is the client area.
  const win32::WindowPlace place = win32::CentredOnScreen({kClientWidth, kClientHeight});
  if (!CreateWindowExW(0, kFormClass, win32::Utf8ToWide(kSetupTitle).c_str(), WS_POPUP | WS_CLIPCHILDREN, place.left,
                       place.top, place.width, place.height, nullptr, nullptr, instance, &window))
    return 0;
  const std::wstring notice = win32::Utf8ToWide(std::string(kMakerNotice) + " Wait...");
  form.Panel = CreateWindowExW(0, kStatusPanelClass, notice.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, kClientWidth,
                               kClientHeight, form.Handle, nullptr, instance, nullptr);
  SendMessageW(form.Panel, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  try {
    form.FormCreate();
  } catch (const std::exception& error) {
    form.AppException(error.what());
  }

  ShowWindow(form.Handle, SW_SHOWNORMAL);
  form.FormShow();

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace halvex

// The setup window on screen: borderless, centred, one bevelled panel, a 5 s start timer.
#include "SetupProgram.h"

#include <exception>

#include "StatusPanel.h"
#include "win32/GdiScopes.h"
#include "win32/WindowProcedure.h"

namespace halvex {
namespace {

constexpr char kFormClass[] = "TMainForm";
constexpr int kClientWidth = 273;
constexpr int kClientHeight = 55;

TMainForm* FormOf(HWND window) { return reinterpret_cast<TMainForm*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    form->Handle = window;
  }
  TMainForm* form = FormOf(window);
  return win32::GuardMessage(window, message, wParam, lParam, [&]() -> LRESULT {
    switch (message) {
      case WM_TIMER:
        if (form && wParam == form->Timer) form->TimerTimer();  // routes its own errors to the panel
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  });
}

bool RegisterForm(HINSTANCE instance) {
  WNDCLASSA formClass{};
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = instance;
  formClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClass;
  return RegisterClassA(&formClass) != 0;
}

}  // namespace

int RunSetupProgram(HINSTANCE instance, Dispatch dispatch, const ServiceCalls* serviceCalls) {
  if (!RegisterForm(instance) || !RegisterStatusPanel(instance)) return 0;
  const win32::Font font(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                     "Times New Roman"));

  TMainForm form(RealWindowCalls(), dispatch, serviceCalls);
  // Borderless, so the window rectangle is the client area.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
  if (!CreateWindowExA(0, kFormClass, kSetupTitle, WS_POPUP | WS_CLIPCHILDREN, left, top, kClientWidth,
                       kClientHeight, nullptr, nullptr, instance, &form))
    return 0;
  const std::string notice = std::string(kMakerNotice) + " Wait...";
  form.Panel = CreateWindowExA(0, kStatusPanelClass, notice.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, kClientWidth,
                               kClientHeight, form.Handle, nullptr, instance, nullptr);
  SendMessageA(form.Panel, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  try {
    form.FormCreate();
  } catch (const std::exception& error) {
    form.AppException(error.what());
  }

  ShowWindow(form.Handle, SW_SHOWNORMAL);
  form.FormShow();

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace halvex

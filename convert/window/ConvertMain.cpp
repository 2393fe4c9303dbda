// The entry of convert.exe: the application window that stands for the program on the task bar, the
// converter window it owns, and the message loop, which ends the program when the window closes.
// The program reads no command-line arguments.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <exception>

#include "ApplicationWindow.h"
#include "ConvertForm.h"
#include "MessageBoxes.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  try {
    halvex::TApplicationWindow application(instance, halvex::kConvertTitle);
    halvex::TConvertForm form(instance, application.Handle());
    application.SetMainWindow(form.Handle());
    application.Show();
    form.Show();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // Tab, the button accelerators and Enter on a focused button, as in a dialog.
      if (form.Handle() && IsDialogMessageW(form.Handle(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
  } catch (const std::exception& error) {
    halvex::ShowErrorBox(nullptr, error.what());
    return 1;
  }
}

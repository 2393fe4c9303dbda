// TMainForm::CloseAll: asks the backup interface, then the engine, to close through their windows.
#include "MainForm.h"

namespace halvex {
namespace {

constexpr wchar_t kInterfaceClass[] = L"TMainHxUI5Form";
constexpr wchar_t kEngineClass[] = L"Halvex Backup 5 Server Class Name";

}  // namespace

void TMainForm::CloseAll() {
  // The tool never checks whether a program went: the fixed pause is all the time it grants.
  SetStageText("Finding and closing the UI");
  if (HWND window = calls_.FindWindowW(kInterfaceClass, nullptr)) calls_.PostMessageW(window, WM_CLOSE, 0, 0);
  Pause(8000);

  SetStageText("Finding and closing the engine");
  if (HWND window = calls_.FindWindowW(kEngineClass, nullptr)) calls_.PostMessageW(window, WM_CLOSE, 0, 0);
  Pause(8000);

  Close();
}

}  // namespace halvex

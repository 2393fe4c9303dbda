// TMainForm::CloseAll: asks the backup interface, then the engine, to close through their windows.
#include "MainForm.h"

namespace halvex {
namespace {

constexpr char kInterfaceClass[] = "TMainHxUI5Form";
constexpr char kEngineClass[] = "Halvex Backup 5 Server Class Name";

}  // namespace

void TMainForm::CloseAll() {
  // The tool never checks whether a program went: the fixed pause is all the time it grants.
  SetStageText("Finding and closing the UI");
  if (HWND window = calls_.FindWindowA(kInterfaceClass, nullptr)) calls_.PostMessageA(window, WM_CLOSE, 0, 0);
  Pause(8000);

  SetStageText("Finding and closing the engine");
  if (HWND window = calls_.FindWindowA(kEngineClass, nullptr)) calls_.PostMessageA(window, WM_CLOSE, 0, 0);
  Pause(8000);

  Close();
}

}  // namespace halvex

// legacysetup's entry: the status window with "/CLOSEALL" alone, for Windows without services.
#include <windows.h>

#include "SetupProgram.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  halvex::TMainForm form(halvex::RealWindowCalls());
  return halvex::RunSetupProgram(instance, form);
}

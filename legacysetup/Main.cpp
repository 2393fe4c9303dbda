// legacysetup's entry: the status window with "/CLOSEALL" alone, for Windows without services.
#include <windows.h>

#include "Dispatch.h"
#include "SetupProgram.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return halvex::RunSetupProgram(instance, halvex::LegacySetupDispatch, nullptr);
}

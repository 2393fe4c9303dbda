// svcsetup's entry: the status window with the service switches "/ISRV", "/USRV" and "/CLOSEALL".
#include <windows.h>

#include "ServiceForm.h"
#include "SetupProgram.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  halvex::TServiceForm form(halvex::RealWindowCalls(), halvex::RealServiceCalls());
  return halvex::RunSetupProgram(instance, form);
}

// svcsetup's entry: the status window with the service switches "/ISRV", "/USRV" and "/CLOSEALL".
#include <windows.h>

#include "Dispatch.h"
#include "ServiceCalls.h"
#include "SetupProgram.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return halvex::RunSetupProgram(instance, halvex::SvcSetupDispatch, &halvex::RealServiceCalls());
}

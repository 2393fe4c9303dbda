// Writes through a null pointer and checks that the program is told of an access violation, as
// Windows tells it. Under an emulator that reports the fault as something else (an illegal
// instruction, say), every crash a test meets would be misreported, so the runner is tested too.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI ReportFault(EXCEPTION_POINTERS* info) {
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  if (code == EXCEPTION_ACCESS_VIOLATION && info->ExceptionRecord->NumberParameters >= 2 &&
      info->ExceptionRecord->ExceptionInformation[0] == 1) {
    std::printf("fault_probe: a write through a null pointer was reported as an access violation (write)\n");
    std::fflush(stdout);
    ExitProcess(0);
  }
  std::printf("fault_probe: a write through a null pointer was reported as exception %08lx, not c0000005 (write)\n",
              static_cast<unsigned long>(code));
  std::fflush(stdout);
  ExitProcess(1);
}

}  // namespace

int main() {
  SetUnhandledExceptionFilter(ReportFault);
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  std::printf("fault_probe: the write through a null pointer did not fault\n");
  return 1;
}

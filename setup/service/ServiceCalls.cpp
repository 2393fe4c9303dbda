// The real service, security-authority and shell calls.
#include "ServiceCalls.h"

namespace halvex {

const ServiceCalls& RealServiceCalls() {
  static const ServiceCalls calls{
      .OpenSCManagerA = ::OpenSCManagerA,
      .CreateServiceA = ::CreateServiceA,
      .OpenServiceA = ::OpenServiceA,
      .StartServiceA = ::StartServiceA,
      .ControlService = ::ControlService,
      .CloseServiceHandle = ::CloseServiceHandle,
      .GetLastError = ::GetLastError,
      .FormatMessageA = ::FormatMessageA,
      .LookupAccountNameA = ::LookupAccountNameA,
      .LsaOpenPolicy = ::LsaOpenPolicy,
      .LsaAddAccountRights = ::LsaAddAccountRights,
      .LsaClose = ::LsaClose,
      .LocalAlloc = ::LocalAlloc,
      .LocalFree = ::LocalFree,
      .ShellExecuteA = ::ShellExecuteA,
  };
  return calls;
}

}  // namespace halvex

// The real service, security-authority and shell calls.
#include "ServiceCalls.h"

namespace halvex {

// Hands out one shared table by reference; owners such as TServiceForm keep that reference, so the
// table must outlive them, which its static storage provides.
const ServiceCalls& RealServiceCalls() {
  // Built on the first call. Entries must follow the member order of ServiceCalls, and one left
  // out would compile as a null pointer.
  static const ServiceCalls calls{
      .OpenSCManagerW = ::OpenSCManagerW,
      .CreateServiceW = ::CreateServiceW,
      .OpenServiceW = ::OpenServiceW,
      .StartServiceW = ::StartServiceW,
      .ControlService = ::ControlService,
      .CloseServiceHandle = ::CloseServiceHandle,
      .GetLastError = ::GetLastError,
      .FormatMessageW = ::FormatMessageW,
      .LookupAccountNameW = ::LookupAccountNameW,
      .LsaOpenPolicy = ::LsaOpenPolicy,
      .LsaAddAccountRights = ::LsaAddAccountRights,
      .LsaClose = ::LsaClose,
      .LocalAlloc = ::LocalAlloc,
      .LocalFree = ::LocalFree,
      .ShellExecuteW = ::ShellExecuteW,
  };
  return calls;
}

}  // namespace halvex

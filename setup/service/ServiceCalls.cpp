// The real service, security-authority and shell calls.
#include "ServiceCalls.h"

namespace halvex {

const ServiceCalls& RealServiceCalls() {
  static const ServiceCalls calls{
      ::OpenSCManagerA,     ::CreateServiceA, ::OpenServiceA,        ::StartServiceA,
      ::ControlService,     ::CloseServiceHandle, ::GetLastError,    ::FormatMessageA,
      ::LookupAccountNameA, ::LsaOpenPolicy,  ::LsaAddAccountRights, ::LsaClose,
      ::LocalAlloc,         ::LocalFree,      ::ShellExecuteA,
  };
  return calls;
}

}  // namespace halvex

// OsError: an error code turned into the message the status panel is given.
#include "OsError.h"

#include <string>

#include "ServiceCalls.h"
#include "win32/SystemErrorText.h"

namespace halvex {
namespace {

std::string OsErrorMessage(const ServiceCalls& calls, DWORD code) {
  if (code == 0) return "A call to an OS function failed";
  return "System Error.  Code: " + std::to_string(code) + ".\r\n" +
         win32::SystemErrorTextIn256(code, calls.FormatMessageW);
}

}  // namespace

OsError::OsError(const ServiceCalls& calls, DWORD code)
    : std::runtime_error(OsErrorMessage(calls, code)), code_(code) {}

}  // namespace halvex

// SystemMessageText and OsError: error codes turned into the texts the window shows.
#include "SystemError.h"

#include "ErrorText.h"
#include "ServiceCalls.h"

namespace halvex {
namespace {

std::string OsErrorMessage(const ServiceCalls& calls, DWORD code) {
  // Zero names no error to look up, so a general sentence stands in for both the number and the
  // system's text.
  if (code == 0) return "A call to an OS function failed";
  return "System Error.  Code: " + std::to_string(code) + ".\r\n" + SystemMessageText(calls, code);
}

}  // namespace

std::string SystemMessageText(const ServiceCalls& calls, DWORD code) {
  char buffer[256];
  // IGNORE_INSERTS leaves placeholders such as %1 as they are, because no arguments are passed to
  // fill them.
  const DWORD length = calls.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                            0, buffer, sizeof buffer, nullptr);
  // A failed call returns 0 and leaves the buffer unset, which gives an empty view.
  return TrimErrorText(std::string_view(buffer, length < sizeof buffer ? length : 0));
}

OsError::OsError(const ServiceCalls& calls, DWORD code)
    : std::runtime_error(OsErrorMessage(calls, code)), code_(code) {}

}  // namespace halvex

// OsError: the operating-system error that ends a setup operation, with the message the status panel is given.
#pragma once
#include <windows.h>

#include <stdexcept>

namespace halvex {

struct ServiceCalls;

// A failed system call that ends the running operation. Its message is "System Error.  Code: N."
// with the system's text (win32::SystemErrorTextIn256, through the table's FormatMessageW) on the
// next line; it becomes the status panel's text for a second, and the panel, one line high, paints
// only the first line: the user sees the code, the whole text stays the panel's window text.
class OsError : public std::runtime_error {
 public:
  OsError(const ServiceCalls& calls, DWORD code);
  DWORD Code() const { return code_; }

 private:
  DWORD code_;
};

}  // namespace halvex

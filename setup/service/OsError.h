// OsError: the operating-system error that ends a setup operation, with the message the window shows.
#pragma once
#include <windows.h>

#include <stdexcept>

namespace halvex {

struct ServiceCalls;

// A failed system call that ends the running operation; the window shows its message, "System
// Error.  Code: N." and the system's text (win32::SystemErrorTextIn256, through the table's
// FormatMessageW) on the next line.
class OsError : public std::runtime_error {
 public:
  OsError(const ServiceCalls& calls, DWORD code);
  DWORD Code() const { return code_; }

 private:
  DWORD code_;
};

}  // namespace halvex

// The system's message text for an error code, and the operating-system error that the setup raises.
#pragma once
#include <windows.h>

#include <stdexcept>
#include <string>

namespace halvex {

struct ServiceCalls;

// The system's text for `code` from a 256-byte buffer, without trailing blanks, line breaks and
// full stops; empty when the system has no text or it does not fit.
std::string SystemMessageText(const ServiceCalls& calls, DWORD code);

// A failed system call that ends the running operation; the window shows its message.
class OsError : public std::runtime_error {
 public:
  OsError(const ServiceCalls& calls, DWORD code);
  DWORD Code() const { return code_; }

 private:
  DWORD code_;
};

}  // namespace halvex

// SystemErrorText: the system's text for a Win32 error code, as our messages quote it.
#pragma once
#include <windows.h>

#include <string>

namespace halvex::win32 {

// FormatMessage's text for `code`, trimmed by TrimErrorText; empty when the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace halvex::win32

// A file name as the wide Win32 calls take it without the MAX_PATH limit, and as a message shows it.
#pragma once
#include <string>

namespace halvex {

// A path as the system takes it and as a message shows it.
struct SystemPath {
  std::wstring wide;  // for the W calls: the full path, `\\?\` before a drive or UNC one
  std::string shown;  // the full path in UTF-8, as the user would write it: without that prefix
};

// The full path of `path` (UTF-8), `\\?\` before a drive or UNC one; a device name ("\\.\NUL")
// as the system gives it. A name the system cannot make full (an empty one) is used as given.
SystemPath ToSystemPath(const std::string& path);

}  // namespace halvex

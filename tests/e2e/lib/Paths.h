// Folders and files for end-to-end tests under Wine.
#pragma once
#include <string>

namespace halvex::e2e {

// A fresh, empty folder for one test, below C:\ so that its path holds a blank as real installs do.
// Any earlier content is removed.
std::string FreshFolder(const std::string& name);

// Copies `from` to `to`, throwing std::runtime_error with the system's error code on failure.
void CopyFileOrThrow(const std::string& from, const std::string& to);

// The whole content of a file; `exists` (when given) tells whether it could be opened.
std::string ReadFileBytes(const std::string& path, bool* exists = nullptr);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace halvex::e2e

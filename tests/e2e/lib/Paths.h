// Paths for end-to-end tests: Unix paths handed over by CTest, and Windows paths under Wine.
#pragma once
#include <string>

namespace halvex::e2e {

// A Unix path ("/work/x/y.exe") as Wine's Z: drive sees it ("Z:\work\x\y.exe"); a path that
// already looks like a Windows one is returned unchanged.
std::string WindowsPath(const std::string& path);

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

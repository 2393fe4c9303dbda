// Folders and files for end-to-end tests under Wine.
#pragma once
#include <string>

#include "FileBytes.h"

namespace halvex::e2e {

// A fresh, empty folder for one test, below C:\ so that its path holds a blank as real installs do.
// Any earlier content is removed. Names and paths here are UTF-8, handed to the wide calls.
std::string FreshFolder(const std::string& name);

// Copies `from` to `to`, throwing std::runtime_error with the system's error code on failure.
void CopyFileOrThrow(const std::string& from, const std::string& to);

// The e2e tests read and write files through the shared helpers.
using test::ReadFileBytes;
using test::WriteFileBytes;
bool FileExists(const std::string& path);

}  // namespace halvex::e2e

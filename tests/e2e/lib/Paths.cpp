// Paths and files for end-to-end tests.
#include "Paths.h"

#include <windows.h>

#include <stdexcept>

#include "FolderListing.h"
#include "win32/WideText.h"

namespace halvex::e2e {

namespace {
// `fullPath` as a name the system takes literally, without the MAX_PATH limit.
std::string LongPath(const std::string& fullPath) { return "\\\\?\\" + fullPath; }

// Names outside the ANSI code page and trees deeper than MAX_PATH go too.
void RemoveTree(const std::string& dir) {
  for (const test::FolderEntry& entry : test::ListFolder(LongPath(dir))) {
    const std::string path = dir + "\\" + entry.name;
    const std::wstring wide = win32::Utf8ToWide(LongPath(path));
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (entry.isFolder)
      RemoveTree(path);
    else
      DeleteFileW(wide.c_str());
  }
  RemoveDirectoryW(win32::Utf8ToWide(LongPath(dir)).c_str());
}
}  // namespace

std::string FreshFolder(const std::string& name) {
  const std::string root = "C:\\Halvex Tests";
  CreateDirectoryW(win32::Utf8ToWide(root).c_str(), nullptr);
  const std::string dir = root + "\\" + name;
  RemoveTree(dir);
  if (!CreateDirectoryW(win32::Utf8ToWide(dir).c_str(), nullptr))
    throw std::runtime_error("cannot create test folder " + dir + ", error " + std::to_string(GetLastError()));
  return dir;
}

void CopyFileOrThrow(const std::string& from, const std::string& to) {
  if (!CopyFileW(win32::Utf8ToWide(from).c_str(), win32::Utf8ToWide(to).c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to + ", error " + std::to_string(GetLastError()));
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(win32::Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace halvex::e2e

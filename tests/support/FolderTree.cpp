// FolderTree: the wide calls on `\\?\` names on Windows, mkdir and std::filesystem elsewhere.
#include "FolderTree.h"

#ifdef _WIN32
#include <windows.h>

#include "FolderListing.h"
#include "win32/WideText.h"
#else
#include <sys/stat.h>

#include <filesystem>
#endif

namespace halvex::test {

// Makes and removes folders whose paths may be longer than MAX_PATH. The functions hand plain
// paths to each other and call Literal just where a path goes to the system, so RemoveTree can
// append a name and recurse without the prefix being put on twice.
std::string Literal(const std::string& path) {
#ifdef _WIN32
  return "\\\\?\\" + path;
#else
  return path;
#endif
}

bool MakeFolder(const std::string& path) {
#ifdef _WIN32
  return CreateDirectoryW(win32::Utf8ToWide(Literal(path)).c_str(), nullptr) != 0;
#else
  return mkdir(path.c_str(), 0700) == 0;
#endif
}

void RemoveTree(const std::string& path) {
#ifdef _WIN32
  for (const FolderEntry& entry : ListFolder(Literal(path))) {
    const std::string inner = path + "\\" + entry.name;
    if (entry.isFolder)
      RemoveTree(inner);
    else
      DeleteFileW(win32::Utf8ToWide(Literal(inner)).c_str());
  }
  // Comes last because the system removes only an empty folder.
  RemoveDirectoryW(win32::Utf8ToWide(Literal(path)).c_str());
#else
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
#endif
}

}  // namespace halvex::test

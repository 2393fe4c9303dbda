// ListFolder through std::filesystem, which reads folders alike under Wine and on POSIX; on Windows
// through FindFirstFileW, which also reads a `\\?\` name deeper than MAX_PATH, as the C++ library's
// directory iterator does not.
#include "FolderListing.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include "win32/ScopedHandle.h"
#include "win32/WideText.h"
#else
#include <filesystem>
#endif

namespace halvex::test {

std::vector<FolderEntry> ListFolder(const std::string& dir) {
  std::vector<FolderEntry> entries;
#ifdef _WIN32
  WIN32_FIND_DATAW found;
  const win32::ScopedHandle<HANDLE, &FindClose, &win32::NoFile> search(
      FindFirstFileW((win32::Utf8ToWide(dir) + L"\\*").c_str(), &found));
  if (!search) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back({win32::WideToUtf8(name), folder, !folder});
  } while (FindNextFileW(search.Get(), &found));
#else
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    entries.push_back({it->path().filename().string(), it->is_directory(ignored), it->is_regular_file(ignored)});
  }
#endif
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

std::vector<std::string> FileNamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(dir))
    if (entry.isFile) names.push_back(entry.name);
  return names;
}

}  // namespace halvex::test

// ListFolder through std::filesystem, which reads folders alike on Windows, under Wine and on POSIX.
#include "FolderListing.h"

#include <algorithm>
#include <filesystem>

namespace halvex::test {

std::vector<FolderEntry> ListFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<FolderEntry> entries;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    entries.push_back({it->path().filename().string(), it->is_directory(ignored), it->is_regular_file(ignored)});
  }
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

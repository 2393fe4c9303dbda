// What a folder holds, for tests that look for files a program left behind or must not have.
#pragma once
#include <string>
#include <vector>

namespace halvex::test {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
  bool isFile = false;  // a regular file, or a link to one
};

// The entries of `dir` by name (both in UTF-8), "." and ".." left out; none when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& dir);

// The names of the regular files in `dir`, sorted.
std::vector<std::string> FileNamesIn(const std::string& dir);

}  // namespace halvex::test

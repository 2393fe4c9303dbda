// Folders made and removed past MAX_PATH, for tests of paths over 260 characters, which the C++
// library's calls cannot reach on Windows.
#pragma once
#include <string>

namespace halvex::test {

// `path` (a full path in UTF-8) as the system takes it without the MAX_PATH limit, for the test's own
// calls: on Windows a `\\?\` name, elsewhere the path itself.
std::string Literal(const std::string& path);

// Makes the folder `path` (its parent must exist); false when it cannot.
bool MakeFolder(const std::string& path);

// Removes a folder and all it holds, however deep.
void RemoveTree(const std::string& path);

}  // namespace halvex::test

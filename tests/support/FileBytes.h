// A file's bytes as one string, for tests that compare what a program wrote or left alone.
#pragma once
#include <filesystem>
#include <string>

namespace halvex::test {

// A path from a name in UTF-8, as the programs hold names. The C++ library reads a narrow name in
// the ANSI code page on Windows, where a name outside it would lose characters.
std::filesystem::path Utf8Path(const std::string& name);

// The whole content of a file (`path` in UTF-8, as for every helper here); empty when it cannot be opened. `exists`
// (when given) tells which.
std::string ReadFileBytes(const std::string& path, bool* exists = nullptr);

// Writes `bytes` as the file's whole content; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace halvex::test

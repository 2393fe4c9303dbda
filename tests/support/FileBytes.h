// A file's bytes as one string, for tests that compare what a program wrote or left alone.
#pragma once
#include <string>

namespace halvex::test {

// The whole content of a file; empty when it cannot be opened. `exists` (when given) tells which.
std::string ReadFileBytes(const std::string& path, bool* exists = nullptr);

// Writes `bytes` as the file's whole content; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace halvex::test

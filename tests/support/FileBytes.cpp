// Reading and writing whole files through the C++ streams, alike on Windows, under Wine and on POSIX.
#include "FileBytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace halvex::test {

std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string ReadFileBytes(const std::string& path, bool* exists) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace halvex::test

// VersionResource through the version library's GetFileVersionInfo and VerQueryValue.
#include "VersionResource.h"

#include <cstring>

namespace halvex::test {

VersionResource::VersionResource(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  std::vector<char> block(size);
  if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) {
    error_ = GetLastError();
    return;
  }
  block_ = std::move(block);
}

std::string VersionResource::String(const std::string& name) const {
  char* value = nullptr;
  UINT size = 0;
  const std::string query = "\\StringFileInfo\\040904E4\\" + name;
  if (!Present() || !VerQueryValueA(block_.data(), query.c_str(), reinterpret_cast<void**>(&value), &size) || !value)
    return "<missing>";
  // The size counts the closing NUL on Windows; stop at the NUL either way.
  return std::string(value, strnlen(value, size));
}

const VS_FIXEDFILEINFO* VersionResource::Fixed() const {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (!Present() || !VerQueryValueA(block_.data(), "\\", reinterpret_cast<void**>(&fixed), &size)) return nullptr;
  return fixed;
}

}  // namespace halvex::test

// The platform services of Platform.h on Windows.
#include "Platform.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <stdexcept>

namespace halvex {

std::uint64_t ClockSeed() {
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter)) return static_cast<std::uint64_t>(counter.QuadPart);
  return GetTickCount();
}

std::string ModuleFileName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::array<std::uint8_t, 16> NewGuidBytes() {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) throw std::runtime_error("Could not create a new GUID");
  std::array<std::uint8_t, 16> bytes;
  static_assert(sizeof(GUID) == 16);
  std::memcpy(bytes.data(), &guid, 16);
  return bytes;
}

const LeadByteTable& AnsiLeadBytes() {
  static const LeadByteTable table = [] {
    LeadByteTable t{};
    for (int b = 0; b < 256; ++b) t[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != 0;
    return t;
  }();
  return table;
}

}  // namespace halvex

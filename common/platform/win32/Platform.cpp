// The platform services of Platform.h on Windows.
#include "Platform.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <stdexcept>

#include "win32/WideText.h"

namespace halvex {

std::uint64_t ClockSeed() {
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter)) return static_cast<std::uint64_t>(counter.QuadPart);
  return GetTickCount();
}

std::string ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A name that fills the buffer may have been cut: read it again into twice the room.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return win32::WideToUtf8(path);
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

unsigned SystemCodePage() { return GetACP(); }

LeadByteTable LeadBytesOf(unsigned codePage) {
  LeadByteTable table{};
  CPINFO info;
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2) return table;
  // Pairs of bytes, each pair a range; two zeros end the list.
  for (std::size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) table[b] = true;
  return table;
}

}  // namespace halvex

// The few platform services the portable code needs, with a Win32 and a portable implementation
// (platform/win32/Platform.cpp, platform/posix/Platform.cpp); only the Win32 one includes
// windows.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace halvex {

// A value that changes from call to call: the high-resolution counter on Windows, a steady clock
// elsewhere. Seeds the scrambler's generator.
std::uint64_t ClockSeed();

// Full path of the running program's executable; UTF-8 on Windows, read wide, so a folder name
// outside the ANSI code page comes whole.
std::string ModuleFileName();

// Sixteen bytes of a new GUID in its stored layout (Data1, Data2, Data3 little-endian, then
// Data4). CoCreateGuid on Windows, a random version-4 GUID elsewhere. Throws std::runtime_error
// when the system cannot make one.
std::array<std::uint8_t, 16> NewGuidBytes();

// The system's ANSI code page (GetACP) on Windows; 0 in the portable build, which has none.
unsigned SystemCodePage();

// Which bytes lead a double-byte character in `codePage`: GetCPInfo's ranges on Windows (0 names
// the ANSI code page there), the C library's iconv elsewhere (a byte it finds incomplete on its
// own). None for a single-byte code page, for one the system cannot convert, and for 0 in the
// portable build.
using LeadByteTable = std::array<bool, 256>;
LeadByteTable LeadBytesOf(unsigned codePage);

}  // namespace halvex

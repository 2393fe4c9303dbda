// Reading the keys from convert.ini with the system's profile reader (system code page, blanks
// around a value trimmed, one pair of surrounding quotes removed).
#include "KeysIni.h"

#include <windows.h>

#include <vector>

#include "ProgramDir.h"

namespace halvex {
namespace {

std::string ReadEntry(const std::string& iniPath, const char* name, std::string_view fallback) {
  std::vector<char> buffer(256);
  for (;;) {
    const DWORD n =
        GetPrivateProfileStringA("Keys", name, "", buffer.data(), static_cast<DWORD>(buffer.size()), iniPath.c_str());
    // A value that fills the buffer may have been cut: read it again with room to spare.
    if (n + 1 < buffer.size()) return n > 0 ? std::string(buffer.data(), n) : std::string(fallback);
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace

ConvertKeys ReadConvertKeys(const std::string& iniPath) {
  ConvertKeys keys;
  keys.listKey = ReadEntry(iniPath, "ListKey", kDefaultListKey);
  keys.fieldKey = ReadEntry(iniPath, "FieldKey", kDefaultFieldKey);
  return keys;
}

std::string KeysIniPath() { return ProgramDir() + "convert.ini"; }

}  // namespace halvex

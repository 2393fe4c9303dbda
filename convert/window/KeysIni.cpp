// Reading the keys from convert.ini with the system's profile reader (blanks around a value trimmed,
// one pair of surrounding quotes removed). The reader gives UTF-16; a key is bytes in the ANSI code
// page, as the scrambler takes it, so a key written in ANSI text gives the bytes it always gave.
#include "KeysIni.h"

#include <windows.h>

#include <vector>

#include "ProgramDir.h"
#include "win32/WideText.h"

namespace halvex {
namespace {

std::string ReadEntry(const std::wstring& iniPath, const wchar_t* name, std::string_view fallback) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD n =
        GetPrivateProfileStringW(L"Keys", name, L"", buffer.data(), static_cast<DWORD>(buffer.size()), iniPath.c_str());
    // A value that fills the buffer may have been cut: read it again with room to spare.
    if (n + 1 < buffer.size())
      return n > 0 ? win32::WideToAnsi(std::wstring_view(buffer.data(), n)) : std::string(fallback);
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace

ConvertKeys ReadConvertKeys(const std::string& iniPath) {
  const std::wstring path = win32::Utf8ToWide(iniPath);
  ConvertKeys keys;
  keys.listKey = ReadEntry(path, L"ListKey", kDefaultListKey);
  keys.fieldKey = ReadEntry(path, L"FieldKey", kDefaultFieldKey);
  return keys;
}

std::string KeysIniPath() { return ProgramDir() + "convert.ini"; }

}  // namespace halvex

// SystemPath: GetFullPathNameW, and the `\\?\` prefix before what it gives.
#include "win32/SystemPath.h"

#include <windows.h>

#include <string_view>

#include "win32/WideText.h"

namespace halvex {

// The full path of `path` (UTF-8). A `\\?\` name is taken literally by the system: no MAX_PATH
// limit, but no "." or "..", and no "/" for "\", which is why it is made from GetFullPathNameW's
// result. The prefix rather than a longPathAware manifest: the manifest does nothing unless long
// paths are also enabled for the whole system (Windows 10 1607 and later, by an administrator), and
// the prefix works on every Windows the programs run on. A name the system cannot make full (an
// empty one) is used as given.
SystemPath ToSystemPath(const std::string& path) {
  const std::wstring given = win32::Utf8ToWide(path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return {given, path};
    const bool fitted = n < full.size();
    full.resize(n);
    if (fitted) break;
  }
  constexpr std::wstring_view kLiteral = L"\\\\?\\", kDevice = L"\\\\.\\", kUnc = L"\\\\";
  const std::wstring_view view = full;
  if (view.starts_with(kDevice)) return {full, win32::WideToUtf8(full)};
  if (view.starts_with(kLiteral)) {
    const std::wstring_view plain = view.substr(kLiteral.size());
    return {full, plain.starts_with(L"UNC\\") ? "\\\\" + win32::WideToUtf8(plain.substr(4)) : win32::WideToUtf8(plain)};
  }
  if (view.starts_with(kUnc)) return {L"\\\\?\\UNC\\" + full.substr(2), win32::WideToUtf8(full)};
  return {std::wstring(kLiteral) + full, win32::WideToUtf8(full)};
}

}  // namespace halvex

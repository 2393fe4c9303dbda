// WideText: conversions between the programs' narrow strings and the UTF-16 of the wide Win32 API.
// File names and the texts a user sees are UTF-8 inside the programs; task lists stay bytes in the
// system's ANSI code page, so list text crosses into a window or a message through AnsiToWide.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace halvex::win32 {

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::wstring_view wide);
// Bytes in the system's ANSI code page (CP_ACP) to UTF-16, as the ANSI API would have read them.
std::wstring AnsiToWide(std::string_view ansi);
// UTF-16 to the system's ANSI code page, as the ANSI API would have passed it on: a character the
// code page lacks becomes its best fit or '?'.
std::string WideToAnsi(std::wstring_view wide);
// List text (ANSI code page bytes) as UTF-8, for a message or report that is UTF-8 as a whole.
std::string AnsiToUtf8(std::string_view ansi);
// Bytes in `codePage` (CP_ACP for 0) to UTF-16, and to UTF-8: for a list or a regional text whose
// code page is not the system's.
std::wstring CodePageToWide(unsigned codePage, std::string_view bytes);
std::string CodePageToUtf8(unsigned codePage, std::string_view bytes);

}  // namespace halvex::win32

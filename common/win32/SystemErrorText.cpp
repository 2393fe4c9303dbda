// SystemErrorText: FormatMessage into a buffer of 256 characters, as UTF-8, then trimmed.
#include "win32/SystemErrorText.h"

#include <iterator>
#include <string_view>

#include "ErrorText.h"
#include "win32/WideText.h"

namespace halvex::win32 {
namespace {

std::string AsUtf8(std::wstring_view text) { return WideToUtf8(text); }
std::string AsUtf8(std::string_view text) { return std::string(text); }  // ANSI text, passed on as it is

// One rule for both forms of the call: 256 characters, and a text that does not fit gives 0, so
// the buffer is then not read.
template <class Char, class Format>
std::string FormattedText(DWORD code, Format formatMessage) {
  Char buffer[256];
  const DWORD length = formatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                     buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  return TrimErrorText(AsUtf8(std::basic_string_view<Char>(buffer, length < std::size(buffer) ? length : 0)));
}

}  // namespace

std::string SystemErrorText(DWORD code, FormatMessageCall formatMessage) {
  return FormattedText<wchar_t>(code, formatMessage);
}

std::string SystemErrorText(DWORD code, decltype(&::FormatMessageA) formatMessage) {
  return FormattedText<char>(code, formatMessage);
}

}  // namespace halvex::win32

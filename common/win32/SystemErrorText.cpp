// SystemErrorText: FormatMessage into a buffer of 256 characters, as UTF-8, then trimmed.
#include "win32/SystemErrorText.h"

#include <iterator>
#include <string_view>

#include "ErrorText.h"
#include "win32/WideText.h"

namespace halvex::win32 {

std::string SystemErrorText(DWORD code, FormatMessageCall formatMessage) {
  wchar_t buffer[256];
  const DWORD length = formatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                     buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  // A text that does not fit gives 0, so the buffer is then not read.
  return TrimErrorText(WideToUtf8(std::wstring_view(buffer, length < std::size(buffer) ? length : 0)));
}

}  // namespace halvex::win32

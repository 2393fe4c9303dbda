// SystemErrorText: FormatMessage into a buffer it allocates, or into one of 256 characters for
// setup, as UTF-8, then trimmed.
#include "win32/SystemErrorText.h"

#include <iterator>
#include <string_view>

#include "ErrorText.h"
#include "win32/ScopedHandle.h"
#include "win32/WideText.h"

namespace halvex::win32 {

std::string SystemErrorText(DWORD code, FormatMessageCall formatMessage) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument receives the address of the text.
  const DWORD length =
      formatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                    nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const ScopedHandle<HLOCAL, &LocalFree> owned(text);
  if (text == nullptr || length == 0) return {};
  return TrimErrorText(WideToUtf8(std::wstring_view(text, length)));
}

std::string SystemErrorTextIn256(DWORD code, FormatMessageCall formatMessage) {
  wchar_t buffer[256];
  const DWORD length = formatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                     buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  // A text that does not fit gives 0, so the buffer is then not read.
  return TrimErrorText(WideToUtf8(std::wstring_view(buffer, length < std::size(buffer) ? length : 0)));
}

}  // namespace halvex::win32

// SystemErrorText: FormatMessageA into a buffer that holds any of the system's texts, then trimmed.
#include "win32/SystemErrorText.h"

#include "ErrorText.h"

namespace halvex::win32 {

std::string SystemErrorText(DWORD code) {
  char buffer[1024];
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                 sizeof buffer, nullptr);
  return TrimErrorText(std::string_view(buffer, n));
}

}  // namespace halvex::win32

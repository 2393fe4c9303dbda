// SystemErrorText: FormatMessageA into a 256-byte buffer, then trimmed.
#include "win32/SystemErrorText.h"

#include "ErrorText.h"

namespace halvex::win32 {

std::string SystemErrorText(DWORD code, FormatMessageCall formatMessage) {
  char buffer[256];
  const DWORD length = formatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                     buffer, sizeof buffer, nullptr);
  // A text that does not fit gives 0, and the buffer is then not read.
  return TrimErrorText(std::string_view(buffer, length < sizeof buffer ? length : 0));
}

}  // namespace halvex::win32

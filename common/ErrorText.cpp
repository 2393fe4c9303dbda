// TrimErrorText: one rule for the texts of strerror and FormatMessage.
#include "ErrorText.h"

#include <cstring>

namespace halvex {

std::string TrimErrorText(std::string_view text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.remove_suffix(1);
  return std::string(text);
}

std::string ErrnoText(int code) { return TrimErrorText(std::strerror(code)); }

}  // namespace halvex

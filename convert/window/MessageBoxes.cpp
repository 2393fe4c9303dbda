// The plain message box and the error box, both captioned with the application title.
#include "MessageBoxes.h"

namespace halvex {

void ShowMessage(HWND owner, const std::string& text) { MessageBoxA(owner, text.c_str(), kApplicationTitle, MB_OK); }

void ShowErrorBox(HWND owner, const std::string& message) {
  MessageBoxA(owner, WithFinalStop(message).c_str(), kApplicationTitle, MB_OK | MB_ICONSTOP);
}

std::string WithFinalStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace halvex

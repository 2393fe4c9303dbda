// The plain message box and the error box, both captioned with the application title and shown in
// the program's message dialog.
#include "MessageBoxes.h"

#include "MessageDialog.h"

namespace halvex {

void ShowMessage(HWND owner, const std::string& text) {
  ShowMessageDialog(owner, text, kConvertTitle, MessageIcon::kNone);
}

void ShowErrorBox(HWND owner, const std::string& message) {
  ShowMessageDialog(owner, WithFinalStop(message), kConvertTitle, MessageIcon::kStop);
}

std::string WithFinalStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace halvex

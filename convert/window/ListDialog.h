// TListDialog: the system's open or save dialog for task lists, opening with the name last chosen.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace halvex {

class TListDialog {
 public:
  enum class Kind { kOpen, kSave };
  explicit TListDialog(Kind kind) : kind_(kind) {}

  // Shows the dialog; the chosen path in UTF-8, or nothing when the user cancels it.
  std::optional<std::string> Execute(HWND owner);

 private:
  Kind kind_;
  std::string fileName_;  // the name last chosen (UTF-8), shown again next time
};

}  // namespace halvex

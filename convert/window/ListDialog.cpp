// The open and save dialogs of the converter: one filter for task lists, "lst" appended to a name
// typed without an extension, no read-only box, resizable; the save dialog confirms a replace.
#include "ListDialog.h"

#include <commdlg.h>

#include <vector>

#include "win32/WideText.h"

namespace halvex {

std::optional<std::string> TListDialog::Execute(HWND owner) {
  // Room for the longest path the system takes (32767 characters); the dialog reports a name that
  // does not fit as a failure.
  std::vector<wchar_t> name(32768, L'\0');
  win32::Utf8ToWide(fileName_).copy(name.data(), name.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"List files (*.lst)\0*.lst\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrDefExt = L"lst";
  dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
  if (kind_ == Kind::kSave) dialog.Flags |= OFN_OVERWRITEPROMPT;

  const BOOL chosen = kind_ == Kind::kOpen ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  fileName_ = win32::WideToUtf8(name.data());
  return fileName_;
}

}  // namespace halvex

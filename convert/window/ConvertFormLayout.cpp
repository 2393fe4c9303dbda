// The window's controls: their kinds, places, captions and tab order, in one font, unscaled.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "ControlIds.h"
#include "ConvertForm.h"
#include "win32/GdiScopes.h"

namespace halvex {

void TConvertForm::CreateControls() {
  // A 13-pixel character height; the Roman family lets a system without Times New Roman choose a
  // serif of like metrics instead of its default sans serif.
  font_.Reset(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"));

  // Created in tab order; labels take no focus. SS_NOPREFIX shows an "&" in a path as it is.
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  l_Info = AddControl("STATIC", "", label, kIdInfo, 48, 8, 0, 0);
  b_From = AddControl("BUTTON", "&Convert list", button, kIdFrom, 8, 28, 105, 25);
  b_Save = AddControl("BUTTON", "&Save as...", button, kIdSave, 136, 28, 105, 25);
  b_About = AddControl("BUTTON", "&About", button, kIdAbout, 268, 28, 109, 25);
  l_from = AddControl("STATIC", "", label, kIdFromLabel, 8, 58, 0, 0);
  l_Version = AddControl("STATIC", "", label, kIdVersion, 8, 77, 0, 0);
  l_To = AddControl("STATIC", "", label, kIdTo, 8, 95, 0, 0);
  ProgressBar = AddControl(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, kIdProgress, 24, 120, 345, 17);
  b_Go = AddControl("BUTTON", "&Go!", button, kIdGo, 160, 144, 75, 25);

  SendMessageA(ProgressBar, PBM_SETRANGE32, 0, 100);
  SendMessageA(ProgressBar, PBM_SETPOS, 0, 0);
  SetLabel(l_Info, "Convert a list from version 3 or 4 into version 5");
  SetLabel(l_from, "From: ");
  SetLabel(l_Version, "Version:");
  SetLabel(l_To, "To: ");
}

HWND TConvertForm::AddControl(const char* className, const char* caption, DWORD style, int id, int left, int top,
                              int width, int height) {
  HWND control = CreateWindowExA(0, className, caption, style, left, top, width, height, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  return control;
}

void TConvertForm::SetLabel(HWND label, const std::string& text) {
  SetWindowTextA(label, text.c_str());
  RECT bounds{0, 0, 0, 0};
  {
    const win32::WindowDc dc(label);
    const win32::SelectedObject selected(dc.Get(), font_.Get());
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Only the size changes: a label keeps its left and top, and a long path runs on to the right.
  SetWindowPos(label, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(label, nullptr, TRUE);
}

}  // namespace halvex

// The window's controls: their kinds, places, captions and tab order, in one font, unscaled.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "ControlIds.h"
#include "ConvertForm.h"
#include "win32/GdiScopes.h"
#include "win32/WideText.h"

namespace halvex {

void TConvertForm::CreateControls() {
  // A 13-pixel character height; the Roman family lets a system without Times New Roman choose a
  // serif of like metrics instead of its default sans serif.
  font_.Reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, L"Times New Roman"));

  // Created in tab order; labels take no focus. SS_NOPREFIX shows an "&" in a path as it is.
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  l_Info = AddControl(L"STATIC", L"", label, kIdInfo, 48, 8, 0, 0);
  b_From = AddControl(L"BUTTON", L"&Convert list", button, kIdFrom, 8, 28, 105, 25);
  b_Save = AddControl(L"BUTTON", L"&Save as...", button, kIdSave, 136, 28, 105, 25);
  b_About = AddControl(L"BUTTON", L"&About", button, kIdAbout, 268, 28, 109, 25);
  l_from = AddControl(L"STATIC", L"", label, kIdFromLabel, 8, 58, 0, 0);
  l_Version = AddControl(L"STATIC", L"", label, kIdVersion, 8, 77, 0, 0);
  l_To = AddControl(L"STATIC", L"", label, kIdTo, 8, 95, 0, 0);
  ProgressBar = AddControl(PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, kIdProgress, 24, 120, 345, 17);
  b_Go = AddControl(L"BUTTON", L"&Go!", button, kIdGo, 160, 144, 75, 25);

  SendMessageW(ProgressBar, PBM_SETRANGE32, 0, 100);
  SendMessageW(ProgressBar, PBM_SETPOS, 0, 0);
  SetLabel(l_Info, "Convert a list from version 3 or 4 into version 5");
  SetLabel(l_from, "From: ");
  SetLabel(l_Version, "Version:");
  SetLabel(l_To, "To: ");
}

HWND TConvertForm::AddControl(const wchar_t* className, const wchar_t* caption, DWORD style, int id, int left, int top,
                              int width, int height) {
  HWND control = CreateWindowExW(0, className, caption, style, left, top, width, height, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  return control;
}

void TConvertForm::SetLabel(HWND label, const std::string& text) {
  const std::wstring wide = win32::Utf8ToWide(text);
  SetWindowTextW(label, wide.c_str());
  RECT bounds{0, 0, 0, 0};
  {
    const win32::WindowDc dc(label);
    const win32::SelectedObject selected(dc.Get(), font_.Get());
    DrawTextW(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Only the size changes: a label keeps its left and top, and a long path runs on to the right.
  SetWindowPos(label, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(label, nullptr, TRUE);
}

}  // namespace halvex

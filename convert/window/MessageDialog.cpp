// The message dialog laid out from the text: the message is measured with the same wrapping its
// static control draws with, long words broken at the edge as in an edit control.
#include "MessageDialog.h"

#include <algorithm>

#include "win32/GdiScopes.h"
#include "win32/WideText.h"
#include "win32/WindowClassAndPlace.h"
#include "win32/WindowProcedure.h"

namespace halvex {
namespace {

// Ids as the system's message box gives them, so tools that read message boxes read this one too.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x440;

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 14;
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

struct Request {
  std::wstring text;
  const wchar_t* caption;
  MessageIcon icon;
  win32::Font font;
};

// An empty dialog of the standard dialog class; the controls are made when it opens.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE header;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

win32::Font MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return win32::Font();
  return win32::Font(CreateFontIndirectW(&metrics.lfMessageFont));
}

// The size the text takes when wrapped to `maxWidth`.
SIZE MeasureText(HWND dialog, HFONT font, const std::wstring& text, int maxWidth) {
  RECT bounds{0, 0, maxWidth, 0};
  {
    const win32::WindowDc dc(dialog);
    const win32::SelectedObject selected(dc.Get(),
                                         font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &bounds, kTextFormat | DT_CALCRECT);
  }
  return {std::min<LONG>(bounds.right - bounds.left, maxWidth), bounds.bottom - bounds.top};
}

HWND AddChild(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id, HFONT font) {
  HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (child && font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

void LayOut(HWND dialog, const Request& request) {
  SetWindowTextW(dialog, request.caption);
  HFONT font = request.font.Get();
  const bool withIcon = request.icon == MessageIcon::kStop;
  HWND icon = withIcon ? AddChild(dialog, L"Static", nullptr, SS_ICON, kIconId, nullptr) : nullptr;
  if (icon) SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_HAND)), 0);
  HWND text = AddChild(dialog, L"Static", request.text.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kTextId, font);
  HWND ok = AddChild(dialog, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, font);

  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  const int textLeft = kMargin + (withIcon ? kIconSize + kIconGap : 0);

  // The whole box, frame included, stays within half the screen's width and within its height.
  const int maxTextWidth = std::max(screenWidth / 2 - frameWidth - textLeft - kMargin, kButtonWidth);
  const int maxTextHeight = std::max(screenHeight - frameHeight - 2 * kMargin - kButtonGap - kButtonHeight, 0);
  SIZE textSize = MeasureText(dialog, font, request.text, maxTextWidth);
  textSize.cy = std::min<LONG>(textSize.cy, maxTextHeight);

  const int bodyHeight = std::max<int>(textSize.cy, withIcon ? kIconSize : 0);
  const int clientWidth = std::max<int>(textLeft + textSize.cx + kMargin, kButtonWidth + 2 * kMargin);
  const int clientHeight = kMargin + bodyHeight + kButtonGap + kButtonHeight + kMargin;
  const int width = clientWidth + frameWidth;
  const int height = clientHeight + frameHeight;

  if (icon) MoveWindow(icon, kMargin, kMargin, kIconSize, kIconSize, FALSE);
  const int textTop = kMargin + (bodyHeight - textSize.cy) / 2;
  MoveWindow(text, textLeft, textTop, textSize.cx, textSize.cy, FALSE);
  MoveWindow(ok, (clientWidth - kButtonWidth) / 2, kMargin + bodyHeight + kButtonGap, kButtonWidth, kButtonHeight,
             FALSE);
  const win32::WindowPlace place = win32::CentredOnScreen({width, height});
  SetWindowPos(dialog, HWND_TOP, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(ok);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return win32::GuardDialogMessage([&]() -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG:
        LayOut(dialog, *reinterpret_cast<const Request*>(lParam));
        return FALSE;  // the focus is set: on OK
      case WM_COMMAND:
        // OK, Enter, Escape and the close box all close it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
  });
}

}  // namespace

void ShowMessageDialog(HWND owner, const std::string& text, const wchar_t* caption, MessageIcon icon) {
  if (icon == MessageIcon::kStop) MessageBeep(MB_ICONHAND);
  Request request{win32::Utf8ToWide(text), caption, icon, MessageFont()};
  EmptyDialogTemplate dialog{};
  dialog.header.style = kStyle | DS_SETFOREGROUND;
  dialog.header.dwExtendedStyle = kExStyle;
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner, DialogProc,
                                                 reinterpret_cast<LPARAM>(&request));
  // Should the dialog fail to open, the system's box still shows the message.
  if (result == -1 || result == 0)
    MessageBoxW(owner, request.text.c_str(), caption, MB_OK | (icon == MessageIcon::kStop ? MB_ICONSTOP : 0));
}

}  // namespace halvex

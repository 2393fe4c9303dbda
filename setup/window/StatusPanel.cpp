// The status panel's window class: its text lives in the window text, so other programs can read it.
#include "StatusPanel.h"

#include <exception>
#include <string>

#include "win32/GdiScopes.h"
#include "win32/WindowClassAndPlace.h"
#include "win32/WindowProcedure.h"

namespace halvex {
namespace {

std::wstring FirstLine(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text.substr(0, text.find_first_of(L"\r\n"));
}

void Paint(HWND window) {
  win32::PaintSession paint(window);
  RECT area;
  GetClientRect(window, &area);
  FillRect(paint.Dc(), &area, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(paint.Dc(), &area, BDR_RAISEDOUTER, BF_RECT);
  InflateRect(&area, -1, -1);
  DrawEdge(paint.Dc(), &area, BDR_SUNKENINNER, BF_RECT);
  InflateRect(&area, -1, -1);

  const auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(window, 0));
  win32::SelectedObject selected(paint.Dc(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(paint.Dc(), TRANSPARENT);
  SetTextColor(paint.Dc(), GetSysColor(COLOR_WINDOWTEXT));
  // One line high (the height of "W"), centred inside the bevels; DrawText clips to it, so a long
  // text loses both ends and a second line never shows.
  SIZE letter{};
  GetTextExtentPoint32W(paint.Dc(), L"W", 1, &letter);
  RECT band = area;
  band.top = area.top + (area.bottom - area.top - letter.cy) / 2;
  band.bottom = band.top + letter.cy;
  std::wstring line = FirstLine(window);
  DrawTextW(paint.Dc(), line.data(), static_cast<int>(line.size()), &band,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win32::GuardMessage(window, message, wParam, lParam, [&]() -> LRESULT {
    switch (message) {
      case WM_PAINT: Paint(window); return 0;
      case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
      }
      case WM_SETFONT:
        SetWindowLongPtrW(window, 0, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
      case WM_GETFONT: return GetWindowLongPtrW(window, 0);
      case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole panel
    }
    return DefWindowProcW(window, message, wParam, lParam);
  });
}

}  // namespace

bool RegisterStatusPanel(HINSTANCE instance) {
  return win32::RegisterWindowClass(instance, {.name = kStatusPanelClass,
                                               .procedure = PanelProc,
                                               .windowExtra = sizeof(LONG_PTR),  // the font
                                               .arrowCursor = true});
}

}  // namespace halvex

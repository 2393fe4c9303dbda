// RegisterWindowClass, CentredOnScreen and OuterSize.
#include "win32/WindowClassAndPlace.h"

namespace halvex::win32 {

bool RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, windowClass.name, &existing)) return true;
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  registered.lpfnWndProc = windowClass.procedure;
  registered.cbWndExtra = windowClass.windowExtra;
  registered.hInstance = instance;
  if (windowClass.arrowCursor) registered.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (windowClass.applicationIcon) registered.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  if (windowClass.buttonFace) registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  registered.lpszClassName = windowClass.name;
  return RegisterClassExW(&registered) != 0;
}

WindowPlace CentredOnScreen(SIZE size) {
  const int width = size.cx;
  const int height = size.cy;
  return {(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height};
}

SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle) {
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace halvex::win32

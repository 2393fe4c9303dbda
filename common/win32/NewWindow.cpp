// RegisterWindowClass, CentredOnScreen and OuterSize.
#include "win32/NewWindow.h"

namespace halvex::win32 {

namespace {

// One body for both kinds of class; only the structure and the two calls differ.
template <class ClassInfo, class Char, class GetInfo, class Register>
bool RegisterOnce(HINSTANCE instance, const BasicWindowClass<Char>& windowClass, GetInfo getInfo,
                  Register registerClass) {
  ClassInfo existing{};
  existing.cbSize = sizeof existing;
  if (getInfo(instance, windowClass.name, &existing)) return true;
  ClassInfo registered{};
  registered.cbSize = sizeof registered;
  registered.lpfnWndProc = windowClass.procedure;
  registered.cbWndExtra = windowClass.windowExtra;
  registered.hInstance = instance;
  if (windowClass.arrowCursor) registered.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (windowClass.applicationIcon) registered.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  if (windowClass.buttonFace) registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  registered.lpszClassName = windowClass.name;
  return registerClass(&registered) != 0;
}

}  // namespace

bool RegisterWindowClass(HINSTANCE instance, const BasicWindowClass<wchar_t>& windowClass) {
  return RegisterOnce<WNDCLASSEXW>(instance, windowClass, GetClassInfoExW, RegisterClassExW);
}

bool RegisterWindowClass(HINSTANCE instance, const BasicWindowClass<char>& windowClass) {
  return RegisterOnce<WNDCLASSEXA>(instance, windowClass, GetClassInfoExA, RegisterClassExA);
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

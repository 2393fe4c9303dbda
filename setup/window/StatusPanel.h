// The status panel: a child window with a raised-and-lowered bevel showing one clipped, centred line.
#pragma once
#include <windows.h>

namespace halvex {

inline constexpr wchar_t kStatusPanelClass[] = L"THalvexPanel";

// Registers the panel's window class for `instance`; false if that failed.
bool RegisterStatusPanel(HINSTANCE instance);

}  // namespace halvex

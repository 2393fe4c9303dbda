// The program's message dialog: a caption, an optional stop icon, the message and one OK button,
// centred on the screen, the message wrapped to at most half the screen's width. The system's own
// message box lets a long unbroken word (a long file name) widen the box past the screen's edges.
#pragma once
#include <windows.h>

#include <string>

namespace halvex {

enum class MessageIcon { kNone, kStop };

// Shows the dialog with `text` (UTF-8), modal to `owner` (which may be null), and returns when the
// user closes it.
void ShowMessageDialog(HWND owner, const std::string& text, const wchar_t* caption, MessageIcon icon);

}  // namespace halvex

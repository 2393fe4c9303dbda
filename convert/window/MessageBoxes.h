// The program's two kinds of message box: its own plain messages and the error box that shows an
// error which ended an event handler.
#pragma once
#include <windows.h>

#include <string>

namespace halvex {

// The application title: the text the system shows for the running program (the application
// window's) and the caption of every message box of the program.
inline constexpr wchar_t kConvertTitle[] = L"Halvex Convert";

// A message (UTF-8) with the application title, no icon and one OK button; returns when it is closed.
void ShowMessage(HWND owner, const std::string& text);

// An error's message with the application title, the stop icon and one OK button.
void ShowErrorBox(HWND owner, const std::string& message);

// The message as the error box shows it: a full stop is appended when its last character sorts
// after "." in byte order, so "File not found" gains one and "(Date)" or "done." do not.
std::string WithFinalStop(std::string message);

}  // namespace halvex

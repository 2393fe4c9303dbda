// ConvertApp: one running convert.exe, installed in a test's own folder and driven as a user would:
// its buttons, its open and save dialogs, its message boxes. Helpers throw with a readable message
// when the program does not do what a step needs.
#pragma once
#include <windows.h>

#include <string>

#include "ConvertLayout.h"
#include "Driver.h"

namespace halvex::e2e {

// The built convert.exe, as main found it on the command line.
void SetBuiltConvertExe(const std::string& path);

class ConvertApp {
 public:
  // Copies convert.exe into "<folder>\Program" (with a convert.ini of `iniText`, when given);
  // returns the path of the copy.
  static std::string Install(const std::string& folder, const std::string& iniText = {});
  // Installs convert.exe as above and starts it there.
  static ConvertApp Launch(const std::string& folder, const std::string& iniText = {});
  ConvertApp(ConvertApp&&) = default;

  HWND Window() const { return window_; }
  DWORD ProcessId() const { return process_.Id(); }
  // A control by its product name ("b_Go", "l_Version", ...), found at its place in the window.
  HWND Control(const std::string& name) const;
  std::string Text(const std::string& name) const;
  bool Enabled(const std::string& name) const;

  // Presses an enabled button; fails when it is disabled, as a user could not press it.
  void Press(const std::string& name);
  // b_From or b_Save, then the dialog answered with `path` (an overwrite prompt with Yes).
  void ChooseList(const std::string& path);
  void ChooseDestination(const std::string& path, bool* overwritePrompted = nullptr);
  // Presses b_From or b_Save and returns the file dialog that it shows.
  HWND OpenFileDialog(const std::string& button);
  // Opens the dialog of `button`, returns the name it opened with, and cancels it.
  std::string CancelDialogOf(const std::string& button);

  // The next message box: checks its caption is the application title, returns its text and
  // whether it shows an icon, and presses OK.
  MessageBoxSeen AnswerBox(int timeoutMs = kPromptMs);
  // True when no message box shows up within `ms` once the program has dealt with what came before.
  bool NoBoxWithin(int ms);

  // Closes the window as a user would, or through `via` (the program's task-bar entry) when given,
  // and expects the program to end with exit code 0.
  void Close(HWND via = nullptr);

 private:
  ConvertApp(Process process, HWND window) : process_(std::move(process)), window_(window) {}
  Process process_;
  HWND window_;
};

// Windows path of a file in a folder.
inline std::string In(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

}  // namespace halvex::e2e

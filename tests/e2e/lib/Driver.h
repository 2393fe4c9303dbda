// Driving another program's windows from a test program, as a person would: start it, find its
// windows, read and click its controls, answer its message boxes and file dialogs. Every wait has
// a deadline; clicks are posted, since a sent click would block while the program shows a dialog.
#pragma once
#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace halvex::e2e {

// Polls `condition` every `stepMs` until it holds or `timeoutMs` has passed; true when it held.
template <class Condition>
bool WaitUntil(Condition&& condition, int timeoutMs, int stepMs = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

// A started program with a window. Destroying it ends the program if it still runs, so a failed
// test leaves no window behind.
class Process : public test::ChildProcess {
 public:
  // Starts `commandLine` exactly as given (quote the program path yourself) and gives its window
  // up to 10 s to be ready for input.
  static Process Start(const std::string& commandLine, const std::string& workingDir = {});

 private:
  explicit Process(test::ChildProcess child) : ChildProcess(std::move(child)) {}
};

std::string ClassNameOf(HWND window);
// A window's text (UTF-8) through WM_GETTEXT, which works across processes for every class (an edit
// control's text included); falls back to StoredTextOf when the program does not answer in time.
std::string TextOf(HWND window);
// The text the system keeps for a window, read without a message: answers at once even while the
// program sleeps or is busy; right for buttons, labels and any control that keeps its caption as
// its window text, not for another process's edit control.
std::string StoredTextOf(HWND window);

// A visible top-level window of process `pid` with this class (and caption, when given), other
// than `exclude`; nullptr when there is none.
HWND FindTopWindow(DWORD pid, const char* className, const char* caption = nullptr, HWND exclude = nullptr);
HWND WaitForTopWindow(DWORD pid, const char* className, const char* caption, int timeoutMs, HWND exclude = nullptr);
bool WaitClosed(HWND window, int timeoutMs);

// The windows of process `pid` that the system lists for the running program on the task bar and in
// Alt+Tab: visible top-level windows that are neither owned nor tool windows, or that ask for an
// entry with WS_EX_APPWINDOW.
std::vector<HWND> TaskBarWindows(DWORD pid);

std::vector<HWND> Children(HWND parent);
// The direct child with this class and text (the text as the program set it, "&" included).
HWND ChildByClassAndText(HWND parent, const char* className, const std::string& text);

// Posts a click: Wine acts on BM_CLICK even for a disabled button, so check IsWindowEnabled first.
void Click(HWND button);

// A child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
SIZE ClientSize(HWND window);

struct MessageBoxSeen {
  HWND window = nullptr;
  std::string caption;
  std::string text;
  bool hasIcon = false;
};

// The next message box (a dialog with a static text of id 0xFFFF) of process `pid`.
std::optional<MessageBoxSeen> WaitForMessageBox(DWORD pid, int timeoutMs, HWND exclude = nullptr);
// Presses a button of the box (OK by default) and waits until the box is gone.
bool AnswerMessageBox(const MessageBoxSeen& box, int buttonId = IDOK, int timeoutMs = 5000);

// The open or save dialog of process `pid` (a #32770 with a file-name field).
HWND WaitForFileDialog(DWORD pid, int timeoutMs);
// Types `path` (UTF-8) into the dialog's file-name field and presses its OK button; answers an overwrite
// prompt, if one comes, with Yes. Returns once the dialog has closed; false on a timeout.
bool ChooseInFileDialog(HWND dialog, const std::string& path, bool* overwritePrompted = nullptr, int timeoutMs = 5000);
bool CancelFileDialog(HWND dialog, int timeoutMs = 5000);
// The text in a file dialog's file-name field: the name the dialog opened with, or was given.
std::string FileNameInDialog(HWND dialog);

// Waits until the thread that owns `window` has handled a message: what it was doing when this was
// called (an event handler, say) has ended, or it has entered a modal loop. False on a timeout.
bool Settle(HWND window, int timeoutMs = 10000);

// Samples a window's stored text every few milliseconds on a thread of its own and keeps every change
// with the time it was first seen, for comparing a program's stages with what it should show.
class TextRecorder {
 public:
  struct Change {
    long long atMs;  // since the recorder started
    std::string text;
  };
  explicit TextRecorder(HWND window, int stepMs = 25);
  ~TextRecorder();
  TextRecorder(const TextRecorder&) = delete;
  TextRecorder& operator=(const TextRecorder&) = delete;
  // Stops sampling (also when the window has gone) and returns the changes.
  std::vector<Change> Stop();

 private:
  HWND window_;
  int stepMs_;
  std::vector<Change> changes_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace halvex::e2e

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

// The deadline for what a program should do promptly: show its window, open a dialog or a box,
// answer a message, end once closed. Generous: under 32-bit emulation on a busy machine a setup
// window took up to 25 s to appear (docs/testing-under-wine.md, "Timing checks and deadlines on a
// busy machine"), and a deadline costs nothing when the event comes.
inline constexpr int kPromptMs = 60000;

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
  // up to kPromptMs to be ready for input.
  static Process Start(const std::string& commandLine, const std::string& workingDir = {});

 private:
  explicit Process(test::ChildProcess child) : ChildProcess(std::move(child)) {}
};

std::string ClassNameOf(HWND window);
// A window's text (UTF-8) through WM_GETTEXT, which works across processes for every class (an edit
// control's text included); falls back to StoredTextOf when the program does not answer within
// 10 s, or at once when it has read no message for 5 s (Wine's test of a hung program), as while
// it sleeps.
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
bool AnswerMessageBox(const MessageBoxSeen& box, int buttonId = IDOK, int timeoutMs = kPromptMs);

// The open or save dialog of process `pid` (a #32770 with a file-name field).
HWND WaitForFileDialog(DWORD pid, int timeoutMs);
// Types `path` (UTF-8) into the dialog's file-name field and presses its OK button; answers an overwrite
// prompt, if one comes, with Yes. Returns once the dialog has closed; false on a timeout.
bool ChooseInFileDialog(HWND dialog, const std::string& path, bool* overwritePrompted = nullptr,
                        int timeoutMs = kPromptMs);
bool CancelFileDialog(HWND dialog, int timeoutMs = kPromptMs);
// The text in a file dialog's file-name field: the name the dialog opened with, or was given.
std::string FileNameInDialog(HWND dialog);

// Waits until the thread that owns `window` has handled a message: what it was doing when this was
// called (an event handler, say) has ended, or it has entered a modal loop. False on a timeout.
bool Settle(HWND window, int timeoutMs = kPromptMs);

// When something happened, as far as a poller can tell: not before `earliestMs` and not after
// `latestMs`, in milliseconds since an origin that the test took itself, just before it started the
// program it watches. A duration judged from two of them never depends on how late the poller
// looked.
struct Moment {
  long long earliestMs = 0;
  long long latestMs = 0;
};

// Milliseconds from `origin` until now, on the steady clock that every Moment is read from.
long long MsSince(std::chrono::steady_clock::time_point origin);

// Samples a window's stored text every few milliseconds on a thread of its own and keeps every
// change with its Moment: after the last sample that did not show it yet, before the first that
// did. The text of the first sample may have been there long before it: its Moment begins at
// `origin`, which the test takes just before it starts the program.
class TextRecorder {
 public:
  struct Change {
    Moment at;
    std::string text;
  };
  struct Record {
    std::vector<Change> changes;
    std::optional<Moment> closed;  // when the window went; none while it was still there
  };
  TextRecorder(HWND window, std::chrono::steady_clock::time_point origin, int stepMs = 25);
  ~TextRecorder();
  TextRecorder(const TextRecorder&) = delete;
  TextRecorder& operator=(const TextRecorder&) = delete;
  // Stops sampling (also when the window has gone) and returns what was seen.
  Record Stop();

 private:
  HWND window_;
  std::chrono::steady_clock::time_point origin_;
  int stepMs_;
  Record record_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace halvex::e2e

// Driving another program's windows from a test program.
#include "Driver.h"

#include <iterator>

#include "win32/WideText.h"

namespace halvex::e2e {

Process Process::Start(const std::string& commandLine, const std::string& workingDir) {
  Process p(ChildProcess::Start(commandLine, workingDir));
  WaitForInputIdle(p.Handle(), kPromptMs);
  return p;
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Texts are read wide and given as UTF-8, so a name outside the ANSI code page reads whole.
std::string TextOf(HWND window) {
  wchar_t text[4096] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000,
                           &copied))
    return StoredTextOf(window);  // the program is busy (a modal loop elsewhere, a sleep)
  return win32::WideToUtf8(std::wstring_view(text, copied));
}

std::string StoredTextOf(HWND window) {
  wchar_t text[4096] = {};
  const int n = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return win32::WideToUtf8(std::wstring_view(text, n > 0 ? static_cast<std::size_t>(n) : 0));
}

namespace {

struct TopSearch {
  DWORD pid;
  const char* className;
  const char* caption;
  HWND exclude;
  HWND found;
};

BOOL CALLBACK MatchTop(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<TopSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->pid || window == s->exclude || !IsWindowVisible(window)) return TRUE;
  if (s->className && ClassNameOf(window) != s->className) return TRUE;
  if (s->caption && TextOf(window) != s->caption) return TRUE;
  s->found = window;
  return FALSE;
}

struct EntrySearch {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK MatchEntry(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<EntrySearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != s->pid || !IsWindowVisible(window)) return TRUE;
  const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  const bool listed = (exStyle & WS_EX_APPWINDOW) || (!GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW));
  if (listed) s->found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<HWND>*>(param);
  if (GetParent(window) == out->front()) out->push_back(window);
  return TRUE;
}

// The button of a dialog with this id: the file dialogs also hold a toolbar and a list view of id 1.
HWND DialogButton(HWND dialog, int id) {
  for (HWND child : Children(dialog))
    if (GetDlgCtrlID(child) == id && ClassNameOf(child) == "Button") return child;
  return nullptr;
}

HWND FileNameField(HWND dialog) {
  if (HWND combo = GetDlgItem(dialog, 0x47C)) return combo;  // cmb13, the newer dialogs
  return GetDlgItem(dialog, 0x480);                          // edt1, the older ones
}

}  // namespace

HWND FindTopWindow(DWORD pid, const char* className, const char* caption, HWND exclude) {
  TopSearch s{pid, className, caption, exclude, nullptr};
  EnumWindows(MatchTop, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND WaitForTopWindow(DWORD pid, const char* className, const char* caption, int timeoutMs, HWND exclude) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopWindow(pid, className, caption, exclude)) != nullptr; }, timeoutMs);
  return found;
}

std::vector<HWND> TaskBarWindows(DWORD pid) {
  EntrySearch s{pid, {}};
  EnumWindows(MatchEntry, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool WaitClosed(HWND window, int timeoutMs) {
  return WaitUntil([&] { return !IsWindow(window); }, timeoutMs);
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> all{parent};
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  all.erase(all.begin());
  return all;
}

HWND ChildByClassAndText(HWND parent, const char* className, const std::string& text) {
  for (HWND child : Children(parent))
    if (ClassNameOf(child) == className && TextOf(child) == text) return child;
  return nullptr;
}

void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

RECT RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE ClientSize(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

std::optional<MessageBoxSeen> WaitForMessageBox(DWORD pid, int timeoutMs, HWND exclude) {
  HWND box = nullptr;
  const bool seen = WaitUntil(
      [&] {
        box = FindTopWindow(pid, "#32770", nullptr, exclude);
        return box && GetDlgItem(box, 0xFFFF) != nullptr;
      },
      timeoutMs);
  if (!seen) return std::nullopt;
  MessageBoxSeen m;
  m.window = box;
  m.caption = TextOf(box);
  m.text = TextOf(GetDlgItem(box, 0xFFFF));
  HWND icon = GetDlgItem(box, 0x440);
  m.hasIcon = icon && IsWindowVisible(icon) && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
  return m;
}

bool AnswerMessageBox(const MessageBoxSeen& box, int buttonId, int timeoutMs) {
  HWND button = DialogButton(box.window, buttonId);
  if (!button) return false;
  Click(button);
  return WaitClosed(box.window, timeoutMs);
}

HWND WaitForFileDialog(DWORD pid, int timeoutMs) {
  HWND dialog = nullptr;
  WaitUntil(
      [&] {
        dialog = FindTopWindow(pid, "#32770");
        return dialog && FileNameField(dialog) != nullptr;
      },
      timeoutMs);
  return dialog;
}

bool ChooseInFileDialog(HWND dialog, const std::string& path, bool* overwritePrompted, int timeoutMs) {
  if (overwritePrompted) *overwritePrompted = false;
  HWND field = FileNameField(dialog);
  if (!field) return false;
  // Waited for as long as any step: a dialog still busy showing itself (seconds under emulation on a
  // loaded machine) would drop a text whose wait ran out, and OK would then find an empty field.
  const std::wstring widePath = win32::Utf8ToWide(path);
  if (!SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(widePath.c_str()), SMTO_NORMAL,
                           static_cast<UINT>(timeoutMs), nullptr))
    return false;
  HWND ok = DialogButton(dialog, IDOK);
  if (!ok) return false;
  Click(ok);
  DWORD pid = 0;
  GetWindowThreadProcessId(dialog, &pid);
  // An overwrite prompt is a second dialog owned by the file dialog.
  return WaitUntil(
      [&] {
        if (!IsWindow(dialog)) return true;
        HWND prompt = FindTopWindow(pid, "#32770", nullptr, dialog);
        if (prompt && GetWindow(prompt, GW_OWNER) == dialog) {
          if (overwritePrompted) *overwritePrompted = true;
          if (HWND yes = DialogButton(prompt, IDYES)) Click(yes);
          WaitClosed(prompt, timeoutMs);
        }
        return false;
      },
      timeoutMs);
}

bool CancelFileDialog(HWND dialog, int timeoutMs) {
  HWND cancel = DialogButton(dialog, IDCANCEL);
  if (!cancel) return false;
  Click(cancel);
  return WaitClosed(dialog, timeoutMs);
}

std::string FileNameInDialog(HWND dialog) {
  HWND field = FileNameField(dialog);
  return field ? TextOf(field) : std::string();
}

bool Settle(HWND window, int timeoutMs) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &ignored) != 0;
}

long long MsSince(std::chrono::steady_clock::time_point origin) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin).count();
}

TextRecorder::TextRecorder(HWND window, std::chrono::steady_clock::time_point origin, int stepMs)
    : window_(window), origin_(origin), stepMs_(stepMs) {
  thread_ = std::thread([this] {
    // Each sample is stamped before it reads and after: a text it shows first was set after the
    // start of the sample before it and before the end of this one.
    long long previousStart = 0;  // no sample yet: the window's first text came after the origin
    // One more sample once asked to stop, so a window that closed meanwhile is seen closed.
    for (bool last = false; !last;) {
      last = stop_;
      const long long start = MsSince(origin_);
      std::string text = StoredTextOf(window_);
      const bool open = IsWindow(window_) != FALSE;  // after the read: a text read from a closing window is dropped
      const long long end = MsSince(origin_);
      if (!open) {
        record_.closed = Moment{previousStart, end};
        break;
      }
      if (record_.changes.empty() || record_.changes.back().text != text)
        record_.changes.push_back({{previousStart, end}, std::move(text)});
      previousStart = start;
      if (!last) std::this_thread::sleep_for(std::chrono::milliseconds(stepMs_));
    }
  });
}

TextRecorder::~TextRecorder() { Stop(); }

TextRecorder::Record TextRecorder::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return record_;
}

}  // namespace halvex::e2e

// The converter window as it first shows: its frame, size and place, every control against the
// product's table, the version information of the .exe, and the About box.
#include <gtest/gtest.h>

#include <vector>

#include "ConvertApp.h"
#include "Paths.h"
#include "TextWidth.h"
#include "VersionResource.h"
#include "win32/GdiScopes.h"

namespace halvex::e2e {
namespace {

TEST(ConvertWindow, ShowsTheWindowAndEveryControlAsTheTableSays) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("window layout"));
  HWND window = app.Window();
  Settle(window);

  EXPECT_EQ(TextOf(window), "Convert utility");
  const SIZE client = ClientSize(window);
  EXPECT_EQ(client.cx, 387) << "client width";
  EXPECT_EQ(client.cy, 179) << "client height";

  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION) << "the window should have a caption";
  EXPECT_FALSE(style & WS_THICKFRAME) << "the window should not be resizable";
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << "the window should have no minimise or maximise button";
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) << "expected a dialog border";

  RECT outer;
  GetWindowRect(window, &outer);
  const int dx = (outer.left + outer.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2;
  const int dy = (outer.top + outer.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2;
  EXPECT_LE(std::abs(dx), 1) << "the window should be centred across the screen, is " << dx << " px off";
  EXPECT_LE(std::abs(dy), 1) << "the window should be centred down the screen, is " << dy << " px off";

  const std::vector<HWND> children = Children(window);
  ASSERT_EQ(children.size(), kConvertControls.size()) << "number of controls in the window";
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ExpectedControl& expected = kConvertControls[i];
    SCOPED_TRACE(expected.name);
    HWND control = children[i];
    EXPECT_STRCASEEQ(ClassNameOf(control).c_str(), expected.className) << "control " << i << " in tab order";
    EXPECT_EQ(TextOf(control), expected.caption);
    const RECT r = RectInParent(control);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.bottom - r.top, expected.height);
    if (std::string(expected.className) == "Static") {
      // A label is as wide as its text in the window's font; font renderers differ by a few pixels.
      EXPECT_EQ(r.right - r.left, TextWidth(expected.caption)) << "the label should be as wide as its text";
      EXPECT_NEAR(r.right - r.left, expected.width, 8) << "label width far from the table: not Times New Roman?";
    } else {
      EXPECT_EQ(r.right - r.left, expected.width);
    }
    const LONG controlStyle = GetWindowLongA(control, GWL_STYLE);
    EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, expected.takesFocus) << "tab stop";
    if (std::string(expected.className) == "Button") {
      EXPECT_NE(controlStyle & 0x0F, BS_DEFPUSHBUTTON) << "no button is the default button";
    }
    EXPECT_TRUE(IsWindowEnabled(control)) << "every control starts enabled";
  }

  HWND progress = app.Control("ProgressBar");
  EXPECT_EQ(SendMessageA(progress, 0x0407 /* PBM_GETRANGE */, TRUE, 0), 0) << "progress bar minimum";
  EXPECT_EQ(SendMessageA(progress, 0x0407 /* PBM_GETRANGE */, FALSE, 0), 100) << "progress bar maximum";
  EXPECT_EQ(SendMessageA(progress, 0x0408 /* PBM_GETPOS */, 0, 0), 0) << "progress bar position";
  app.Close();
}

TEST(ConvertWindow, AboutShowsTheConverterAndItsMakerInAPlainBox) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("about"));
  app.Press("b_About");
  const MessageBoxSeen box = app.AnswerBox();
  EXPECT_EQ(box.text, "Halvex Backup list converter. Copyright (C) 2026 Halvex Software");
  EXPECT_FALSE(box.hasIcon) << "the About box should show no icon";
  app.Close();
}

// The program's entry on the task bar, once its window has settled; null unless there is exactly one.
HWND TheOneEntry(ConvertApp& app) {
  Settle(app.Window());
  const std::vector<HWND> entries = TaskBarWindows(app.ProcessId());
  EXPECT_EQ(entries.size(), 1u) << "the program should have exactly one task-bar entry";
  return entries.size() == 1 ? entries[0] : nullptr;
}

// The program's one entry on the task bar and in Alt+Tab carries the application title, and its
// Minimize, Restore and Close act on the window.
TEST(ConvertWindow, TheProgramIsListedUnderTheApplicationTitle) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("task bar"));
  HWND window = app.Window();
  HWND entry = TheOneEntry(app);
  ASSERT_TRUE(entry);
  EXPECT_EQ(StoredTextOf(entry), "Halvex Convert") << "the text of the program's task-bar entry";
  EXPECT_EQ(StoredTextOf(window), "Convert utility") << "the window keeps its own caption";

  PostMessageA(entry, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, kPromptMs))
      << "Minimize on the entry hides the window";
  PostMessageA(entry, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window); }, kPromptMs)) << "Restore on the entry shows it again";
  app.Close(entry);
  EXPECT_FALSE(IsWindow(entry)) << "the entry should be gone with the program";
}

// The control that has the keyboard focus in the program's window.
HWND FocusOf(HWND window) {
  Settle(window);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// A key as the keyboard delivers it: to the control that has the focus.
void PressKey(HWND window, WPARAM key) {
  HWND target = FocusOf(window);
  if (!target) target = window;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

TEST(ConvertAlone, TabWalksTheButtonsInTabOrderAndEnterPressesTheFocusedOne) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("keyboard"));
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(app.Window()) == app.Control("b_From"); }, kPromptMs))
      << "the window should open with the focus on b_From, the first in tab order";
  // The keys are posted, and a message sent to settle the window may be handled before them: so the
  // focus is waited for, and each key pressed only once the one before has moved it.
  for (const char* name : {"b_Save", "b_About", "b_Go", "b_From", "b_Save", "b_About"}) {
    PressKey(app.Window(), VK_TAB);
    HWND seen = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (seen = FocusOf(app.Window())) == app.Control(name); }, kPromptMs))
        << "expected the focus on " << name << " after Tab, it is on " << seen << " (" << app.Control(name) << " is "
        << name << ")";
  }
  PressKey(app.Window(), VK_RETURN);
  EXPECT_EQ(app.AnswerBox().text, "Halvex Backup list converter. Copyright (C) 2026 Halvex Software")
      << "Enter on the focused b_About should show the About box";
  app.Close();
}

// A window of the test's own that holds the foreground, so that a later change of it can be waited for.
class ForegroundHolder {
 public:
  ForegroundHolder()
      : window_(CreateWindowExA(0, "Static", "holder", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                                nullptr)) {}
  ~ForegroundHolder() { DestroyWindow(window_); }
  ForegroundHolder(const ForegroundHolder&) = delete;
  ForegroundHolder& operator=(const ForegroundHolder&) = delete;
  bool Take() {
    SetForegroundWindow(window_);
    return WaitFor([&] { return GetForegroundWindow() == window_; });
  }
  // Polls, handling the messages that a change of the foreground sends to this thread. Generous: on
  // a machine busy with two other builds the activation once took over 5 s. Shorter than kPromptMs,
  // since an activation that Wine dropped is waited out before the entry is chosen again.
  template <class Condition>
  static bool WaitFor(Condition&& condition) {
    return WaitUntil(
        [&] {
          MSG message;
          while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
          return condition();
        },
        30000);
  }

 private:
  HWND window_;
};

TEST(ConvertAlone, ChoosingTheProgramsEntryBringsUpTheWindow) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("entry activation"));
  HWND window = app.Window();
  HWND entry = TheOneEntry(app);
  ASSERT_TRUE(entry);
  ForegroundHolder holder;
  ASSERT_TRUE(holder.Take()) << "the test could not take the foreground";
  const auto chosen = [&] {
    SetForegroundWindow(entry);
    return holder.WaitFor([&] { return GetForegroundWindow() == window; });
  };
  bool activated = chosen();
  // Wine's X11 driver now and then drops an activation and leaves the desktop in front, whatever
  // the program does (docs/testing-under-wine.md); then the user chooses the entry once more. The
  // fault this test is for leaves the entry's own empty window in front, and is never retried.
  if (HWND front = GetForegroundWindow(); !activated && front != entry && (!front || front == GetDesktopWindow()))
    activated = chosen();
  EXPECT_TRUE(activated) << "choosing the entry should activate the window, not the entry's own empty window; "
                         << "in front: " << GetForegroundWindow() << " (window " << window << ", entry " << entry
                         << ", desktop " << GetDesktopWindow() << ")";

  // With a box open, the entry should bring the box forward (ForegroundTarget). Under Wine's X11
  // driver that activation left no foreground window at all in about one run in four, whatever the
  // program did, so it is not checked here; see docs/testing-under-wine.md.
  app.Close();
}

// Tests of what the whole display shows (pixels, the keyboard focus) run as CTest's
// convert_e2e.alone, with no other program's window about.
TEST(ConvertAlone, PaintsTheClientAreaInTheButtonFaceColour) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("colour"));
  HWND window = app.Window();
  Settle(window);
  // A spot of client area that no control covers, read back from the screen.
  POINT spot{383, 175};
  ClientToScreen(window, &spot);
  const COLORREF seen = GetPixel(win32::WindowDc(nullptr).Get(), spot.x, spot.y);
  EXPECT_EQ(seen, GetSysColor(COLOR_BTNFACE)) << "the window should be painted in the button-face colour";
  app.Close();
}

TEST(ConvertWindow, ExeCarriesItsVersionInformation) {
  const std::string installed = ConvertApp::Install(FreshFolder("version info"));
  const test::VersionResource version(installed);
  ASSERT_TRUE(version.Present()) << "convert.exe has no version resource (error " << version.Error() << ")";
  EXPECT_EQ(version.String("FileVersion"), "1.0.1.0");
  EXPECT_EQ(version.String("ProductVersion"), "1.0.1.0");
  EXPECT_EQ(version.String("FileDescription"), "Utility for Halvex Backup 5.0");
  EXPECT_EQ(version.String("OriginalFilename"), "convert.exe");
  EXPECT_EQ(version.String("LegalCopyright"), "Copyright (C) 2026 Halvex Software");
}

}  // namespace
}  // namespace halvex::e2e

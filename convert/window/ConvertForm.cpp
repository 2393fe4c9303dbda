// TConvertForm's window procedure and event handlers: choosing a list and a destination, the checks
// before a run, the run itself and the states it leaves the window in.
#include "ConvertForm.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>

#include "ControlIds.h"
#include "ConversionRun.h"
#include "FileIo.h"
#include "KeysIni.h"
#include "LocaleSeam.h"
#include "MakerNotice.h"
#include "MessageBoxes.h"
#include "TaskList.h"
#include "win32/WindowClassAndPlace.h"
#include "win32/WindowProcedure.h"

namespace halvex {
namespace {

constexpr int kClientWidth = 387;
constexpr int kClientHeight = 179;
// A fixed dialog border: a caption and a system menu, but no sizing frame, minimise or maximise.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

const char kAboutText[] = "Halvex Backup list converter. " HALVEX_MAKER_NOTICE;

}  // namespace

TConvertForm::TConvertForm(HINSTANCE instance, HWND owner) : instance_(instance) {
  if (!win32::RegisterWindowClass(instance, {.name = kClassName,
                                             .procedure = win32::ObjectWindowProc<TConvertForm>,
                                             .arrowCursor = true,
                                             .applicationIcon = true,
                                             .buttonFace = true}))
    throw std::runtime_error("Cannot register the window class");
  const win32::WindowPlace place =
      win32::CentredOnScreen(win32::OuterSize({kClientWidth, kClientHeight}, kStyle, kExStyle));
  CreateWindowExW(kExStyle, kClassName, L"Convert utility", kStyle, place.left, place.top, place.width, place.height,
                  owner, nullptr, instance, this);
  if (!Handle()) throw std::runtime_error("Cannot create the window");
}

TConvertForm::~TConvertForm() {
  if (Handle()) DestroyWindow(Handle());
}

void TConvertForm::Show() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  UpdateWindow(Handle());
}

LRESULT TConvertForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      try {
        CreateControls();
        FormCreate();
      } catch (...) {
        return -1;  // CreateWindowEx fails, and the constructor says so
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      // Leaving the window: remember which control had the keyboard, to give it back on return.
      if (LOWORD(wParam) == WA_INACTIVE)
        if (HWND focus = GetFocus(); focus && GetParent(focus) == Handle()) focused_ = focus;
      break;
    case WM_SETFOCUS:
      // As in a dialog, the keyboard goes to a control: the one last used, else the first in tab order.
      SetFocus(focused_ && IsWindowEnabled(focused_) ? focused_ : b_From);
      return 0;
    case WM_SETTINGCHANGE:
      // The regional settings may have changed: the number and date texts follow them.
      RunHandler([&] { locale_ = SystemLocaleValues(); });
      break;
    case WM_DESTROY:
      FormClose();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

void TConvertForm::OnCommand(int id) {
  switch (id) {
    case kIdFrom: RunHandler([&] { b_FromClick(); }); break;
    case kIdSave: RunHandler([&] { b_SaveClick(); }); break;
    case kIdGo: RunHandler([&] { b_GoClick(); }); break;
    case kIdAbout: RunHandler([&] { b_AboutClick(); }); break;
    case IDOK:
      // Enter presses the focused button, as the keyboard user expects of a button.
      if (HWND focus = GetFocus(); focus && GetParent(focus) == Handle() && focus != ProgressBar)
        PostMessageW(focus, BM_CLICK, 0, 0);
      break;
  }
}

template <class Handler>
void TConvertForm::RunHandler(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(Handle(), error.what());
  } catch (...) {
    ShowErrorBox(Handle(), "Unexpected error");
  }
}

void TConvertForm::FormCreate() {
  Lines.clear();
  SourceFile.clear();
  DestFile.clear();
  ListVersion = halvex::ListVersion::kUnknown;
  Busy = false;
  CancelRequested = false;
  locale_ = SystemLocaleValues();
}

void TConvertForm::FormClose() { std::vector<std::string>().swap(Lines); }

ConvertKeys TConvertForm::Keys() const { return ReadConvertKeys(KeysIniPath()); }

void TConvertForm::b_FromClick() {
  if (Busy) return;
  const auto chosen = OpenDialog.Execute(Handle());
  if (!chosen) return;
  // Loaded before anything changes: a list that cannot be read leaves the window naming the list
  // it still holds, so Go never converts one list under another's name.
  std::vector<std::string> loaded = SplitListText(ReadWholeFile(*chosen));
  SourceFile = *chosen;
  SetLabel(l_from, "From: " + SourceFile);
  Lines = std::move(loaded);
  ListVersion = DetectVersion();
  SetLabel(l_To, "To: ");
  DestFile.clear();
  SetLabel(l_Version, ListVersion == halvex::ListVersion::kUnknown
                          ? std::string("Version: Unknown version")
                          : std::string("Version: ") + ListVersionName(ListVersion));
}

void TConvertForm::b_SaveClick() {
  const auto chosen = SaveDialog.Execute(Handle());
  if (!chosen) return;
  DestFile = *chosen;
  SetLabel(l_To, "To: " + DestFile);
}

void TConvertForm::b_GoClick() {
  if (SourceFile.empty()) return ShowMessage(Handle(), "Choose a list file to convert");
  // A 5.x or unknown list is refused before a destination is asked for.
  if (const std::string_view refusal = RefusalMessage(ListVersion); !refusal.empty())
    return ShowMessage(Handle(), std::string(refusal));
  if (DestFile.empty()) return ShowMessage(Handle(), "Choose a destination file name (Save as...)");

  Busy = true;
  CancelRequested = false;
  SendMessageW(ProgressBar, PBM_SETPOS, 0, 0);
  SetBusyUi();
  try {
    if (ListVersion == halvex::ListVersion::kV3)
      ConvertFrom3();
    else
      ConvertFrom4();
  } catch (...) {
    // The run ended in an error: nothing was saved and the loaded list is untouched, so the window
    // returns to its idle look with the destination still chosen, ready for another try.
    Busy = false;
    CancelRequested = false;
    ShowIdleLook();
    throw;
  }
}

void TConvertForm::b_AboutClick() { ShowMessage(Handle(), kAboutText); }

ListVersion TConvertForm::DetectVersion() const { return halvex::DetectVersion(Lines, Keys().listKey, listCodePage_); }

void TConvertForm::SetBusyUi() {
  SetWindowTextW(b_Go, L"&Cancel");
  EnableWindow(b_From, FALSE);
  EnableWindow(b_Save, FALSE);
}

void TConvertForm::ShowIdleLook() {
  SetWindowTextW(b_Go, L"&Go!");
  EnableWindow(b_From, TRUE);
  EnableWindow(b_Save, TRUE);
  SendMessageW(ProgressBar, PBM_SETPOS, 0, 0);
}

void TConvertForm::ResetUi() {
  ShowIdleLook();
  DestFile.clear();
  SetLabel(l_To, "To: ");
}

void TConvertForm::ConvertFrom3() { ConvertAndSave(halvex::ListVersion::kV3, "File succesfully converted from 3.x"); }

void TConvertForm::ConvertFrom4() { ConvertAndSave(halvex::ListVersion::kV4, "File succesfully converted from 4.x"); }

void TConvertForm::ConvertAndSave(halvex::ListVersion version, const char* doneMessage) {
  // Converted into a new list: Lines keep the list as loaded, so a later run starts from it again.
  std::vector<std::string> converted =
      ConvertListLines(version, ConversionSettings{Keys(), locale_, CurrentYear(), listCodePage_}, Lines);
  // Written whole to a temporary file ("hx….tmp") and moved over the destination, which may be the
  // source.
  WriteFileAtomically(DestFile, JoinListText(converted), "hx");
  ShowMessage(Handle(), doneMessage);
  Busy = false;
  CancelRequested = false;
  ResetUi();
}

}  // namespace halvex

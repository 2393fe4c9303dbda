// TConvertForm: the converter's one window, its controls, its state and its event handlers.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ListDialog.h"
#include "ListVersion.h"
#include "LocaleValues.h"
#include "Settings.h"
#include "win32/GdiScopes.h"
#include "win32/WindowProcedure.h"

namespace halvex {

class TConvertForm : public win32::ObjectWindow {
 public:
  // The window class, registered once per program.
  static constexpr wchar_t kClassName[] = L"TConvertForm";

  // `owner` is the application window, which carries the program's entry on the task bar.
  TConvertForm(HINSTANCE instance, HWND owner);
  ~TConvertForm();
  void Show();

 private:
  template <class Owner>
  friend LRESULT CALLBACK win32::ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id);
  // Runs an event handler; an error that leaves it is shown in the error box, as nothing may
  // cross the window procedure.
  template <class Handler>
  void RunHandler(Handler&& handler);

  // Layout (ConvertFormLayout.cpp).
  void CreateControls();
  HWND AddControl(const wchar_t* className, const wchar_t* caption, DWORD style, int id, int left, int top, int width,
                  int height);
  // Sets a label's text (UTF-8) and sizes the label to it.
  void SetLabel(HWND label, const std::string& text);

  // Event handlers.
  void FormCreate();
  void FormClose();
  void b_FromClick();
  void b_SaveClick();
  void b_GoClick();
  void b_AboutClick();

  halvex::ListVersion DetectVersion() const;
  void SetBusyUi();
  void ResetUi();
  // The idle look without forgetting the destination: what an error that ends a run leaves.
  void ShowIdleLook();
  void ConvertFrom3();
  void ConvertFrom4();
  void ConvertAndSave(halvex::ListVersion version, const char* doneMessage);
  // The keys as convert.ini gives them now: read where they are used, so an edited file counts.
  ConvertKeys Keys() const;

  HINSTANCE instance_;
  win32::Font font_;

  HWND l_Info = nullptr;
  HWND b_From = nullptr;
  HWND b_Save = nullptr;
  HWND b_About = nullptr;
  HWND l_from = nullptr;
  HWND l_Version = nullptr;
  HWND l_To = nullptr;
  HWND ProgressBar = nullptr;
  HWND b_Go = nullptr;
  HWND focused_ = nullptr;  // the control that had the keyboard when the window was last left

  TListDialog OpenDialog{TListDialog::Kind::kOpen};
  TListDialog SaveDialog{TListDialog::Kind::kSave};

  // The list as loaded; a run converts it into a new list, so it always holds what the file held.
  std::vector<std::string> Lines;
  // The chosen paths in UTF-8, as the core's file calls take them.
  std::string SourceFile;
  std::string DestFile;
  bool Busy = false;
  halvex::ListVersion ListVersion = halvex::ListVersion::kUnknown;
  // Stays false: the run processes no messages, so no click can reach the window while it lasts.
  bool CancelRequested = false;
  LocaleValues locale_;
  // Lists are in the system's ANSI code page, as convert.ini's keys are read.
  CodePage listCodePage_ = CodePageOf(SystemCodePage());
};

}  // namespace halvex

// TMainForm: the setup programs' status window, its start-up timer, the stage display and "/CLOSEALL".
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "MakerNotice.h"
#include "WindowCalls.h"

namespace halvex {

// The maker's notice that opens the window's first text; the version resources carry the same.
inline constexpr char kMakerNotice[] = HALVEX_MAKER_NOTICE;
// The application title of both setup programs: the window caption the system shows for them.
inline constexpr char kSetupTitle[] = "Halvex Service Installer";

// The form of both programs: legacysetup uses it as it is, svcsetup through a form derived from it
// that adds its own operations.
class TMainForm {
 public:
  explicit TMainForm(const WindowCalls& calls) : calls_(calls) {}
  virtual ~TMainForm() = default;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle = nullptr;  // the window itself
  HWND Panel = nullptr;   // the child whose text is the one line of status
  UINT_PTR Timer = 1;     // id of the one-shot start timer
  std::string ProgDir;    // the program's folder, ending in a backslash

  void FormCreate();
  void FormShow();
  void TimerTimer();
  void AppException(std::string_view message);

  void CloseAll();
  void Close();

 protected:
  // Runs the one operation that the command line names: here LegacySetupDispatch, "/CLOSEALL"
  // alone; a derived form dispatches its own switches.
  virtual void Dispatch(std::string_view commandLine);

  void SetStageText(std::string_view text);  // caption, then paint
  void Pause(DWORD milliseconds) const;
  void ShowStage(std::string_view text, DWORD milliseconds);

 private:
  const WindowCalls& calls_;
};

}  // namespace halvex

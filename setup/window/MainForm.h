// TMainForm: the setup programs' status window, its start-up timer, the stage display and the operations.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "MakerNotice.h"
#include "WindowCalls.h"

namespace halvex {

struct ServiceCalls;
class TMainForm;

// Runs the one operation that the command line names; each program has its own.
using Dispatch = void (*)(TMainForm& form, std::string_view commandLine);

// The maker's notice that opens the window's first text; the version resources carry the same.
inline constexpr char kMakerNotice[] = HALVEX_MAKER_NOTICE;
// The application title of both setup programs: the window caption the system shows for them.
inline constexpr char kSetupTitle[] = "Halvex Service Installer";

class TMainForm {
 public:
  // `serviceCalls` may be null in a program that has no service operations.
  TMainForm(const WindowCalls& calls, Dispatch dispatch, const ServiceCalls* serviceCalls)
      : calls_(calls), dispatch_(dispatch), service_(serviceCalls) {}
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle = nullptr;  // the window itself
  HWND Panel = nullptr;   // the child whose text is the one line of status
  UINT_PTR Timer = 1;     // id of the one-shot start timer
  std::string ProgDir;    // the program's folder, ending in a backslash
  std::string Account;    // "/ISRV": the service account as typed
  std::string Password;   // "/ISRV": the account's password; never shown or stored by us

  void FormCreate();
  void FormShow();
  void TimerTimer();
  void AppException(std::string_view message);

  void CloseAll();
  void InstallService();
  void GrantAccountRight(std::string_view systemName, std::string_view accountName, std::string_view rightName);
  void UninstallService();
  void Close();

 private:
  void SetStageText(std::string_view text);  // caption, then paint
  void Pause(DWORD milliseconds);
  void ShowStage(std::string_view text, DWORD milliseconds);
  const ServiceCalls& Service() const;

  const WindowCalls& calls_;
  Dispatch dispatch_;
  const ServiceCalls* service_;
};

}  // namespace halvex

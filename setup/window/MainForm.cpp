// TMainForm's life: creation, the start delay, the dispatch, the stage display and error routing.
#include "MainForm.h"

#include <exception>

#include "LegacySetupDispatch.h"
#include "ProgramDir.h"
#include "win32/WideText.h"

namespace halvex {

void TMainForm::FormCreate() { ProgDir = ProgramDir(); }

// The form's window is its state: the methods that change the window are not const, although
// clang-tidy sees that they only call through a const reference.
void TMainForm::FormShow() {  // NOLINT(readability-make-member-function-const)
  calls_.ProcessMessages();
  calls_.SetTimer(Handle, Timer, 5000, nullptr);
}

void TMainForm::TimerTimer() {
  calls_.KillTimer(Handle, Timer);
  try {
    Dispatch(win32::WideToUtf8(calls_.GetCommandLineW()));
  } catch (const std::exception& error) {
    AppException(error.what());
  } catch (...) {
    AppException("Unknown error");
  }
}

void TMainForm::Dispatch(std::string_view commandLine) { LegacySetupDispatch(*this, commandLine); }

void TMainForm::AppException(std::string_view message) { ShowStage(message, 1000); }

void TMainForm::Close() { calls_.DestroyWindow(Handle); }  // NOLINT(readability-make-member-function-const)

void TMainForm::SetStageText(std::string_view text) {  // NOLINT(readability-make-member-function-const)
  calls_.SetWindowTextW(Panel, win32::Utf8ToWide(text).c_str());
  calls_.ProcessMessages();
}

void TMainForm::Pause(DWORD milliseconds) const { calls_.Sleep(milliseconds); }

void TMainForm::ShowStage(std::string_view text, DWORD milliseconds) {
  SetStageText(text);
  Pause(milliseconds);
}

}  // namespace halvex

// ChildProcess: CreateProcessW, and TerminateProcess for a program that is still running.
#include "ChildProcess.h"

#include <stdexcept>

#include "win32/WideText.h"

namespace halvex::test {

// Throws when the program cannot be started; otherwise the returned object owns both handles, and
// the program ends with it.
ChildProcess ChildProcess::Start(const std::string& commandLine, const std::string& workingDir, HANDLE stdOut,
                                 HANDLE stdErr) {
  ChildProcess child;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // STARTF_USESTDHANDLES applies to all three streams at once, so one that was not given falls
  // back to this process's own. Handles are inherited only in this case, and those passed in must
  // be inheritable.
  const bool redirected = stdOut || stdErr;
  if (redirected) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = stdOut ? stdOut : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = stdErr ? stdErr : GetStdHandle(STD_ERROR_HANDLE);
  }
  std::wstring line = win32::Utf8ToWide(commandLine);  // CreateProcessW may write into it
  const std::wstring folder = win32::Utf8ToWide(workingDir);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, redirected, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &child.info_))
    throw std::runtime_error("cannot start " + commandLine + ", error " + std::to_string(GetLastError()));
  return child;
}

// Emptying the source leaves one owner; otherwise its destructor would kill the program and close
// the handles.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : info_(other.info_) { other.info_ = {}; }

ChildProcess::~ChildProcess() {
  if (!info_.hProcess) return;
  Kill();
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool ChildProcess::Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

// Gives no value if the time runs out, and the program keeps running.
std::optional<DWORD> ChildProcess::WaitForExit(int timeoutMs) {
  if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  // The forced exit code is 99, which a later WaitForExit returns.
  TerminateProcess(info_.hProcess, 99);
  // An emulated process can take seconds to go on a loaded machine; the wait ends when it has.
  WaitForSingleObject(info_.hProcess, 60000);
}

}  // namespace halvex::test

// One started Windows program, owned: destroying it ends the program if it still runs, so a failed
// test leaves nothing running behind it.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace halvex::test {

class ChildProcess {
 public:
  // Starts `commandLine` (UTF-8) exactly as given (quote the program path yourself), in `workingDir` when
  // given; `stdOut` and `stdErr`, when given, are inheritable handles for its output. Throws
  // std::runtime_error with the system's error code when it cannot start.
  static ChildProcess Start(const std::string& commandLine, const std::string& workingDir = {}, HANDLE stdOut = nullptr,
                            HANDLE stdErr = nullptr);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  bool Running() const;
  // The exit code, or nothing when the program still runs after `timeoutMs`.
  std::optional<DWORD> WaitForExit(int timeoutMs);
  // Ends the program if it still runs and waits (a minute at most) until it has gone.
  void Kill();

 private:
  ChildProcess() = default;
  PROCESS_INFORMATION info_{};
};

}  // namespace halvex::test

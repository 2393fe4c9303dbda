// Runs a program as a child process with its output captured, for tests that drive a command-line
// program as a user would: natively by fork and exec, on Windows (and under Wine) by CreateProcessW.
// A child that overstays is killed and reported, never left behind or waited for without end.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace halvex::test {

struct ProgramResult {
  int exitCode = -1;      // -1 when the child did not exit normally
  bool timedOut = false;  // killed for overstaying; err then says so
  std::string out;
  std::string err;
};

// Long enough for a million-line list under an emulated CPU.
inline constexpr std::chrono::milliseconds kChildTimeout{300000};

// `program` and the files are host paths. Output goes through files in `scratchDir`. A child still
// running after `timeout` is killed. It runs in `workingDir` when one is given, else in the test's
// own folder.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratchDir, std::chrono::milliseconds timeout = kChildTimeout,
                         const std::string& workingDir = {});

#ifdef _WIN32
// `arguments` exactly as typed after the program's name, quotes and all (UTF-8), run in
// `workingDir` when given: a Windows program splits its command line itself, and a wildcard in
// quotes means something else than one without.
ProgramResult RunCommandLine(const std::string& program, const std::string& arguments, const std::string& scratchDir,
                             const std::string& workingDir = {}, std::chrono::milliseconds timeout = kChildTimeout);
#endif

}  // namespace halvex::test

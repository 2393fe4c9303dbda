// Runs a program as a child process with its output captured, for tests that drive a command-line
// program as a user would: natively by fork and exec, on Windows (and under Wine) by CreateProcessA.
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
// running after `timeout` is killed.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratchDir, std::chrono::milliseconds timeout = kChildTimeout);

}  // namespace halvex::test

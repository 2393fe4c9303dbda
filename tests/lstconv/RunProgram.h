// Runs a program as a child process with its output captured, for tests that drive lstconv as a
// user would: natively by fork and exec, on Windows (and under Wine) by CreateProcessA.
#pragma once
#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;      // -1 when the child did not exit normally
  bool timedOut = false;  // killed for overstaying; err then says so
  std::string out;
  std::string err;
};

// A build-tree path as this program reaches it: build-tree paths are Unix paths, which a Windows
// program under Wine reaches through drive Z:.
inline std::string HostPath(std::string path) {
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '/') c = '\\';
    path = "Z:" + path;
  }
#endif
  return path;
}

// `program` and the files are host paths. Output goes through files in `scratchDir`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratchDir);

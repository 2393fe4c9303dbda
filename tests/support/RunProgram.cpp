// The child-process runner of the tests that start a command-line program.
#include "RunProgram.h"

#include <chrono>
#include <thread>

#include "FileBytes.h"

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>

#include "ChildProcess.h"
#include "win32/ScopedHandle.h"
#include "win32/WideText.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace halvex::test {
namespace {

#ifdef _WIN32
// The quoting that the C runtime's argv splitting undoes.
std::string Quote(const std::string& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  // Backslashes are held back until the next character is known, since they are special only in
  // front of a quote.
  std::size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // Before a quote the run is doubled and one more added to escape the quote: one backslash and
    // a quote become three backslashes and a quote. Before another character the run stays as it
    // was.
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  // A run at the end meets the closing quote, so it is doubled to keep that quote from being
  // escaped: `C:\my dir\` becomes `"C:\my dir\\"`.
  out.append(slashes * 2, '\\');
  return out + "\"";
}

HANDLE OpenForChild(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Sharing for reading lets Collect open the files while RunCommandLine still holds these
  // handles.
  return CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// The names are fixed, so runs that overlap in time need scratch folders of their own.
std::string OutPath(const std::string& scratchDir) { return scratchDir + "/child-out.txt"; }
std::string ErrPath(const std::string& scratchDir) { return scratchDir + "/child-err.txt"; }

#ifdef _WIN32
// The output files, read back with the CR of each CR LF taken out, and the timeout said in err.
void Collect(ProgramResult& result, const std::string& program, const std::string& scratchDir,
             std::chrono::milliseconds timeout) {
  result.out = ReadFileBytes(OutPath(scratchDir));
  result.err = ReadFileBytes(ErrPath(scratchDir));
  if (result.timedOut)
    result.err +=
        "[the test killed " + program + ": it had not finished after " + std::to_string(timeout.count()) + " ms]\n";
  // The console streams of a Windows program are text streams: CR LF for each line break.
  for (std::string* text : {&result.out, &result.err})
    for (std::size_t at; (at = text->find("\r\n")) != std::string::npos;) text->erase(at, 1);
}
#endif

}  // namespace

#ifdef _WIN32
ProgramResult RunCommandLine(const std::string& program, const std::string& arguments, const std::string& scratchDir,
                             const std::string& workingDir, std::chrono::milliseconds timeout) {
  ProgramResult result;
  const std::string commandLine = Quote(program) + (arguments.empty() ? "" : " " + arguments);
  const win32::FileHandle out(OpenForChild(OutPath(scratchDir))), err(OpenForChild(ErrPath(scratchDir)));
  // Kept aside because Collect assigns `err` anew and would wipe a message put there earlier.
  std::string notStarted;
  try {
    ChildProcess child = ChildProcess::Start(commandLine, workingDir, out.Get(), err.Get());
    // Tests whether there is a code, not its value, so an exit code of 0 is not taken for a
    // timeout.
    if (const auto code = child.WaitForExit(static_cast<int>(timeout.count()))) {
      result.exitCode = static_cast<int>(*code);
    } else {
      child.Kill();
      result.timedOut = true;
    }
  } catch (const std::runtime_error& e) {
    notStarted = std::string("[the test ") + e.what() + "]\n";
  }
  Collect(result, program, scratchDir, timeout);
  result.err += notStarted;
  return result;
}
#endif

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& scratchDir, std::chrono::milliseconds timeout,
                         const std::string& workingDir) {
#ifdef _WIN32
  std::string arguments;
  // A space goes in front of each argument but the first: `a` and `b c` give `a "b c"`.
  for (const auto& arg : args) (arguments += arguments.empty() ? "" : " ") += Quote(arg);
  return RunCommandLine(program, arguments, scratchDir, workingDir, timeout);
#else
  const std::string outPath = OutPath(scratchDir), errPath = ErrPath(scratchDir);
  ProgramResult result;
  // When fork fails it gives -1: neither branch below runs, and `exitCode` stays -1.
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // Comes after the output files are opened, so that relative names for them still count from
    // the test's own folder. A relative `program` is looked up from `workingDir`.
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv failed. _exit ends the child without running the test's exit
    // handlers or writing out its copied stream buffers; the test sees exit code 127.
    _exit(127);
  }
  if (child > 0) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG gives 0 while the child runs, so the loop looks about every 10 ms until
    // the child ends or the deadline passes.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
      kill(child, SIGKILL);
      // Waits for the killed child to be gone, so that no zombie stays and its output files are
      // complete when read below.
      waitpid(child, &status, 0);
      result.timedOut = true;
    } else if (done == child && WIFEXITED(status)) {
      // A child ended by a signal has no exit status and leaves `exitCode` at -1.
      result.exitCode = WEXITSTATUS(status);
    }
  }
  result.out = ReadFileBytes(outPath);
  result.err = ReadFileBytes(errPath);
  if (result.timedOut)
    result.err +=
        "[the test killed " + program + ": it had not finished after " + std::to_string(timeout.count()) + " ms]\n";
  return result;
#endif
}

}  // namespace halvex::test

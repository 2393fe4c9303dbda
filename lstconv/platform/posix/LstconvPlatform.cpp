// lstconv's platform seam on POSIX: argv as the shell expanded it, "/" paths, file names in their
// own letter case, messages written as they are, list text from 0x80 shown as \xNN, and signals
// that remove the temporary files before the run ends.
#include "LstconvPlatform.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FileIo.h"

namespace halvex {
namespace {

extern "C" void OnInterrupt(int signal, siginfo_t* info, void*) {
  // The system's own SIGXFSZ for a file-size limit comes "from" this process; the write that
  // caused it returns EFBIG, which names the file and the reason.
  if (signal == SIGXFSZ && info && info->si_code == SI_USER && info->si_pid == getpid()) return;
  RemovePendingTemporaryFile();
  _exit(128 + signal);
}

}  // namespace

std::vector<CommandArgument> ProgramArguments(int argc, char** argv) {
  std::vector<CommandArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i]});
  return arguments;
}

std::vector<std::string> FilesMatching(const std::string& pattern) { return {pattern}; }

PathKind KindOfPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return PathKind::kFolder;
  if (fs::is_character_file(status) || fs::is_fifo(status)) return PathKind::kStream;
  return fs::exists(status) ? PathKind::kFile : PathKind::kMissing;
}

bool IsSymbolicLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

std::string ResolvedPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path resolved = fs::absolute(path, error);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(resolved, error)); ++hops) {
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  return fs::weakly_canonical(resolved, error).string();
}

bool WriteText(StandardStream stream, std::string_view text) {
  std::FILE* const file = stream == StandardStream::kOutput ? stdout : stderr;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// No code page is known to decode a byte from 0x80 with: it is shown as its number, so that the
// report stays UTF-8 and a byte is never taken for a character it may not be.
std::string ListTextShown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

std::string_view PathSeparators() { return "/"; }

std::string SameFileKey(const std::string& path) { return path; }

std::optional<FileIdentity> StandardStreamFile(StandardStream stream) {
  struct stat st;
  if (fstat(stream == StandardStream::kError ? STDERR_FILENO : STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void RemoveTemporaryFileOnInterrupt() {
  for (const int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF}) {
    struct sigaction action = {};
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_sigaction = OnInterrupt;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace halvex

// lstconv's platform seam on POSIX: "/" paths, file names in their own letter case, and signals
// that remove the temporary files before the run ends.
#include "LstconvPlatform.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string_view PathSeparators() { return "/"; }

std::string SameFileKey(std::string path) { return path; }

std::optional<FileIdentity> StandardStreamFile(bool error) {
  struct stat st;
  if (fstat(error ? STDERR_FILENO : STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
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

// lstconv's platform seam on POSIX: "/" paths, file names in their own letter case, and signals
// that remove the temporary file before the run ends.
#include "LstconvPlatform.h"

#include <signal.h>
#include <unistd.h>

#include "FileIo.h"

namespace halvex {
namespace {

extern "C" void OnInterrupt(int signal) {
  RemovePendingTemporaryFile();
  _exit(128 + signal);
}

}  // namespace

std::string_view PathSeparators() { return "/"; }

std::string SameFileKey(std::string path) { return path; }

void RemoveTemporaryFileOnInterrupt() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace halvex

// lstconv's seam to the platform: how a path is joined, when two paths name the same file, and
// what an interruption leaves behind. A Win32 side (platform/win32/) and a POSIX side
// (platform/posix/), chosen by the build; nothing else in lstconv tells the platforms apart.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "FileIo.h"

namespace halvex {

// The characters after which a path's last name begins: "/" on POSIX; on Windows "\", "/" and a
// drive's ":". The first is the one written between a folder and a name.
std::string_view PathSeparators();

// The file's own name (what follows its last separator) inside `folder`, with a separator between
// the two unless the folder ends in one.
std::string JoinPath(const std::string& folder, const std::string& file);

// Paths that name the same file give the same key: Windows file names ignore letter case.
std::string SameFileKey(std::string path);

// The file that standard output (`error`: standard error) writes into, when it is a file on a disk
// and not a terminal, pipe or device: what a source must never be, or the conversion would read
// its own output.
std::optional<FileIdentity> StandardStreamFile(bool error);

// Lets every catchable signal that ends a process (HUP, INT, QUIT, TERM, USR1, USR2, ALRM, XFSZ,
// PIPE, VTALRM, PROF) end the run with exit code 128+n once the named temporary files are removed;
// a signal that whoever started the program ignores stays ignored. The SIGXFSZ that the system
// sends for a file-size limit ends nothing: the write then fails with "File too large", which
// fails that file only. On Windows there is nothing to set up: the temporary file is marked for
// deletion until it is complete, so the system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt();

}  // namespace halvex

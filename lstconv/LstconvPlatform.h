// lstconv's seam to the platform: how a path is joined, when two paths name the same file, and
// what an interruption leaves behind. A Win32 side (platform/win32/) and a POSIX side
// (platform/posix/), chosen by the build; nothing else in lstconv tells the platforms apart.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// The characters after which a path's last name begins: "/" on POSIX; on Windows "\", "/" and a
// drive's ":". The first is the one written between a folder and a name.
std::string_view PathSeparators();

// The file's own name (what follows its last separator) inside `folder`, with a separator between
// the two unless the folder ends in one.
std::string JoinPath(const std::string& folder, const std::string& file);

// Paths that name the same file give the same key: Windows file names ignore letter case.
std::string SameFileKey(std::string path);

// Lets SIGINT, SIGTERM and SIGHUP end the run with exit code 128+n once the temporary file is
// removed; a signal that whoever started the program ignores stays ignored. On Windows there is
// nothing to set up: the temporary file is marked for deletion until it is complete, so the
// system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt();

}  // namespace halvex

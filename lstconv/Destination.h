// What lstconv's destinations are: "-" names a standard stream, as on any command line, and every
// other file is written through a temporary file beside it whose name says it is lstconv's.
#pragma once
#include <string>
#include <string_view>

#include "FileIo.h"

namespace halvex {

// Standard output as a DEST, standard error as the file of --report.
inline constexpr std::string_view kStandardStream = "-";
// Hidden on POSIX; what a crash may leave behind where there is no /proc to keep it unnamed.
inline constexpr std::string_view kTemporaryPrefix = ".lstconv-";

// The writer of a list into `destination`, or of the report into a file.
inline AtomicFileWriter OpenDestination(const std::string& destination, const FileCalls& calls = SystemFileCalls()) {
  return destination == kStandardStream ? AtomicFileWriter::IntoStandardOutput()
                                        : AtomicFileWriter(destination, kTemporaryPrefix, calls);
}

}  // namespace halvex

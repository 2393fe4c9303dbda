// lstconv's platform seam on Windows: "\", "/" and drive paths, file names that ignore letter case,
// and nothing to do for an interruption.
#include "LstconvPlatform.h"

#include "AsciiCase.h"

namespace halvex {

std::string_view PathSeparators() { return "\\/:"; }

std::string SameFileKey(std::string path) { return AsciiUpper(path); }

// The temporary file is marked for deletion until it is complete (FileIo's Win32 side), so the
// system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt() {}

}  // namespace halvex

// lstconv's platform seam on Windows: "\", "/" and drive paths, file names that ignore letter case,
// and nothing to do for an interruption.
#include "LstconvPlatform.h"

#include <windows.h>

#include "AsciiCase.h"

namespace halvex {

std::string_view PathSeparators() { return "\\/:"; }

std::string SameFileKey(std::string path) { return AsciiUpper(path); }

std::optional<FileIdentity> StandardStreamFile(bool error) {
  const HANDLE stream = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION info;
  if (stream == INVALID_HANDLE_VALUE || stream == nullptr || GetFileType(stream) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(stream, &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The temporary file is marked for deletion until it is complete (FileIo's Win32 side), so the
// system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt() {}

}  // namespace halvex

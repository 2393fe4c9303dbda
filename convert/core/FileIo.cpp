// The platform-independent half of FileIo.
#include "FileIo.h"

namespace halvex {

std::string ReadWholeFile(const std::string& path) {
  FileReader reader(path);
  std::string bytes;
  char buffer[1 << 16];
  while (const std::size_t n = reader.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
  return bytes;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  const std::optional<FileState> state = CurrentFileState(path);
  return state ? std::optional<FileIdentity>(state->identity) : std::nullopt;
}

void WriteFileAtomically(const std::string& destination, std::string_view bytes, std::string_view temporaryPrefix) {
  AtomicFileWriter writer(destination, temporaryPrefix);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace halvex

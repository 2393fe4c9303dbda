// The platform-independent half of FileIo.
#include "FileIo.h"

#include "ConvertError.h"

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

void WriteFileAtomically(const std::string& destination, std::string_view bytes, std::string_view temporaryPrefix,
                         const FileCalls& calls) {
  AtomicFileWriter writer(destination, temporaryPrefix, calls);
  writer.Write(bytes);
  writer.Commit();
  // The new name, too, must survive a power cut before the save is said to be done.
  if (const std::string folder = writer.Folder(); !folder.empty())
    if (const std::string reason = SyncFolder(folder, calls); !reason.empty())
      throw ConvertError(ConvertErrorKind::kWrite, "Cannot sync folder \"" + folder + "\"", reason);
}

}  // namespace halvex

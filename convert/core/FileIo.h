// Reading a list file and writing one as a transaction: the destination is replaced only when the
// whole text is written, so a failed save never costs the user a good file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace halvex {

inline constexpr std::string_view kStreamWriteError = "Stream write error";

// The calls on which a saved file's durability rests (platform/*/FileCalls.h): the system's, unless
// a test puts fakes in their place to fail or record them.
struct FileCalls;
const FileCalls& SystemFileCalls();

// What makes a file itself whatever path names it: device and inode, or on Windows volume serial
// number and file ID.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file as it stands: which file, how long, last written when. Two states that differ mean the file
// was written, replaced or saved over in between.
struct FileState {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds on POSIX, 100 ns units on Windows
  bool operator==(const FileState&) const = default;
};

// The state of the file `path` names now, links followed; nothing when it cannot be reached.
std::optional<FileState> CurrentFileState(const std::string& path);

// Reads a file in chunks. Throws ConvertError "Cannot open file "<full path>". <reason>" when the
// file cannot be opened for reading, and "Stream read error" when a read fails.
class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  // Fills up to `size` bytes; 0 at the end of the file.
  std::size_t Read(char* buffer, std::size_t size);
  // The file's state when it was opened; nothing for a stream (a FIFO, a device), whose bytes are
  // gone once read and which nothing else saves over.
  std::optional<FileState> OpenedState() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes to a temporary file in the destination's folder, named by the program's own prefix and the
// destination's name ("PREFIXNAME" on POSIX, "PREFIXNAME.tmp" on Windows), so that a user who finds
// one left by a kill knows whose it is, at most one is left for each destination, and the next save
// of that destination removes it; Commit moves it over the destination.
// Destroyed without Commit (an error, an exception), it removes the temporary file and leaves the
// destination exactly as it was. Throws ConvertError "Cannot create file "<full path>". <reason>"
// when the destination cannot be created or replaced, and "Stream write error" with the system's
// reason when a write fails.
// A symbolic link is followed: the file it points to is replaced and the link stays. The replaced
// file keeps its owner and group (where allowed), mode, extended attributes and ACLs, or on
// Windows its attributes and security descriptor. A stream (standard output, on POSIX a character
// device or a FIFO, on Windows a name the system takes for a device, NUL, CON or COM1.LST) is
// written straight into, as there is no file to replace; what it has taken cannot be taken back on
// a failure. Any other file that is not a regular one is refused.
class AtomicFileWriter {
 public:
  AtomicFileWriter(const std::string& destination, std::string_view temporaryPrefix,
                   const FileCalls& calls = SystemFileCalls());
  // A writer straight into the process's standard output.
  static AtomicFileWriter IntoStandardOutput();
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  AtomicFileWriter(AtomicFileWriter&&) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&&) noexcept;
  void Write(std::string_view bytes);
  // Starts putting what was written on the disk and returns at once (Linux; elsewhere nothing):
  // the files of a group then reach the disk together, and their MakeDurable calls wait for one
  // commit of the file system's journal instead of one each.
  void StartWriteBack();
  // Waits until everything written is on the disk (fsync, FlushFileBuffers); throws "Stream write
  // error" with the reason, as a full disk may only show here. Commit calls it if no one did.
  void MakeDurable();
  // Moves the written file over the destination, once it is on the disk. `beforeReplace`, if
  // given, runs at the last moment before that, while the temporary file has no name that a kill
  // could leave behind; by throwing it keeps the destination as it was.
  void Commit(const std::function<void()>& beforeReplace = {});
  // The folder that holds the destination, links followed: where Commit gives the file its name.
  // Empty for a stream.
  std::string Folder() const;
  // What the replaced file had that its replacement could not be given, with the reason
  // ("owner root:root not kept: Operation not permitted"); empty when everything was kept.
  const std::string& NotKept() const;

 private:
  struct Impl;
  explicit AtomicFileWriter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Makes the names that Commit gave in `folder` durable (fsync of the folder on POSIX; Windows
// documents no such call, and NTFS puts a rename on the disk with its log in its own time). Empty
// when done, else the reason.
std::string SyncFolder(const std::string& folder, const FileCalls& calls = SystemFileCalls());

// Removes the named temporary files of the writers in progress, if any. Async-signal-safe: for a
// handler of an interrupting signal, just before the process ends.
void RemovePendingTemporaryFile() noexcept;

// Lets RemovePendingTemporaryFile find up to `count` named temporary files at once (one unless
// called). A program that keeps more writers open says so once, before it makes the first.
void TrackPendingTemporaryFiles(std::size_t count);

// The identity of the file `path` names, links followed; nothing when it does not exist or
// cannot be reached.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// Proves that a file of the name `path` can be made: when nothing has that name yet, a file is
// created with it and removed at once. A temporary file beside it proves only its folder; a name
// the system refuses (too long, a character it does not allow) would fail only when the finished
// file is renamed to it. Throws ConvertError "Cannot create file "<path>". <reason>".
void ProveNameCanBeMade(const std::string& path);

// The whole file as bytes.
std::string ReadWholeFile(const std::string& path);

// Replaces `destination` with `bytes` in one transaction, through a temporary file named as
// AtomicFileWriter's, and makes its new name durable (SyncFolder); throws ConvertError "Cannot
// sync folder" when that fails, the destination then replaced.
void WriteFileAtomically(const std::string& destination, std::string_view bytes, std::string_view temporaryPrefix,
                         const FileCalls& calls = SystemFileCalls());

}  // namespace halvex

// FileIo for the portable build: open, write, fsync and rename(2), which replaces atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ConvertError.h"
#include "FileIo.h"

namespace halvex {
namespace {

std::string FullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& path, int code) {
  throw ConvertError(kind, std::string(what) + " \"" + FullPath(path) + "\". " + SystemErrorText(code));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string SystemErrorText(int code) {
  std::string text = std::strerror(code);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.pop_back();
  return text;
}

struct FileReader::Impl {
  int fd = -1;
};

FileReader::FileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (impl_->fd < 0) Fail(ConvertErrorKind::kOpen, "Cannot open file", path, errno);
  struct stat st;
  if (fstat(impl_->fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(impl_->fd);
    impl_->fd = -1;
    Fail(ConvertErrorKind::kOpen, "Cannot open file", path, EISDIR);
  }
}

FileReader::~FileReader() {
  if (impl_->fd >= 0) close(impl_->fd);
}

std::size_t FileReader::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = read(impl_->fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw ConvertError(ConvertErrorKind::kRead, "Stream read error");
  }
}

struct AtomicFileWriter::Impl {
  std::string destination;
  std::string temporary;
  int fd = -1;
  bool committed = false;
  std::uint64_t written = 0;  // bytes written so far
  std::uint64_t flushed = 0;  // bytes whose write-back has been started
  std::uint64_t settled = 0;  // bytes known to be on the disk
};

AtomicFileWriter::AtomicFileWriter(const std::string& destination) : impl_(std::make_unique<Impl>()) {
  impl_->destination = destination;
  struct stat st;
  // A new file gets the usual 0666 less the umask; a replaced one keeps its own permissions.
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  if (stat(destination.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, EISDIR);
    // A file without write permission is the user's way of protecting it; root ignores the
    // bits, so they are read here rather than left to open(2).
    if ((st.st_mode & 0222) == 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, EACCES);
    // access(2) knows why a write would fail (a read-only file system, say); that is the reason given.
    if (access(destination.c_str(), W_OK) != 0)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
    mode = st.st_mode & 07777;
  }
  std::string pattern = FolderOf(destination) + "/.lstconv-XXXXXX";
  impl_->fd = mkstemp(pattern.data());
  if (impl_->fd < 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
  impl_->temporary = pattern;
  fchmod(impl_->fd, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (impl_->fd >= 0) close(impl_->fd);
  if (!impl_->committed && !impl_->temporary.empty()) unlink(impl_->temporary.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(impl_->fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
    bytes.remove_prefix(static_cast<std::size_t>(n));
    impl_->written += static_cast<std::uint64_t>(n);
  }
#ifdef __linux__
  // Start the write-back of every full step as it is written, and wait for the step before the
  // last to reach the disk: the backlog stays at two steps, so the fsync of Commit waits for little
  // more than the last one. Hints only: their failure changes nothing, as fsync has the last word.
  constexpr std::uint64_t kFlushStep = 4u << 20;
  if (impl_->written - impl_->flushed >= kFlushStep) {
    sync_file_range(impl_->fd, static_cast<off_t>(impl_->flushed), static_cast<off_t>(impl_->written - impl_->flushed),
                    SYNC_FILE_RANGE_WRITE);
    if (impl_->settled < impl_->flushed)
      sync_file_range(impl_->fd, static_cast<off_t>(impl_->settled), static_cast<off_t>(impl_->flushed - impl_->settled),
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    impl_->settled = impl_->flushed;
    impl_->flushed = impl_->written;
  }
#endif
}

void AtomicFileWriter::Commit() {
  // A full disk may only show at fsync or close; either is a failed write.
  if (fsync(impl_->fd) != 0) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
  const int fd = impl_->fd;
  impl_->fd = -1;
  if (close(fd) != 0) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
  if (rename(impl_->temporary.c_str(), impl_->destination.c_str()) != 0)
    Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, errno);
  impl_->committed = true;
}

}  // namespace halvex

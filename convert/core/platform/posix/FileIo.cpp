// FileIo for the portable build: open, write, fsync and rename(2), which replaces atomically. On
// Linux the new file is unnamed (O_TMPFILE) until it is complete and takes a new destination's
// name with one link, so a killed process leaves nothing there; an old destination is replaced by a
// link to the destination's own temporary name and a rename, between which a kill leaves that one
// file, for the next save to remove. Elsewhere it has that name from the start, and
// RemovePendingTemporaryFile removes it on an interruption.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include "ConvertError.h"
#include "ErrorText.h"
#include "FileIo.h"
#include "InterruptionsHeld.h"
#include "NameHash.h"
#include "platform/posix/FileCalls.h"

namespace halvex {
namespace {

std::string FullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& path, const std::string& reason) {
  throw ConvertError(kind, std::string(what) + " \"" + FullPath(path) + "\"", reason);
}

[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& path, int code) {
  Fail(kind, what, path, ErrnoText(code));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a destination names once every symbolic link on the way is followed, even a link to a
// file that does not exist yet: that file is converted and the links stay links. `st` gets that
// file's status when it exists, which `exists` says: the last lstat on the way has seen it.
std::string FollowLinks(const std::string& destination, struct stat& st, bool& exists) {
  std::string path = destination;
  for (int hops = 0;; ++hops) {
    exists = lstat(path.c_str(), &st) == 0;
    if (!exists || !S_ISLNK(st.st_mode)) return path;
    if (hops == 40) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, ELOOP);
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
  }
}

// The named temporary files that a signal handler may remove: fixed buffers, as the handler may
// neither allocate nor lock. A slot's state is 0 free, 1 being filled, 2 holds a path. One slot
// unless the program asks for more; a larger table replaces the smaller
// before its count grows, so the handler never reads past the table it sees.
struct PendingSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
PendingSlot firstSlots[1];
std::atomic<PendingSlot*> pendingSlots{firstSlots};
std::atomic<std::size_t> pendingSlotCount{1};

// The slot that now names `path`, or -1 when none is free.
int RememberPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  PendingSlot* const slots = pendingSlots.load();
  const std::size_t count = pendingSlotCount.load();
  for (std::size_t slot = 0; slot < count; ++slot) {
    int expected = 0;
    if (!slots[slot].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(slots[slot].path, path.c_str(), path.size() + 1);
    slots[slot].state.store(2);
    return static_cast<int>(slot);
  }
  return -1;
}

// Whether a writer of this process names its temporary file `path`.
bool PendingHolds(const std::string& path) {
  PendingSlot* const slots = pendingSlots.load();
  const std::size_t count = pendingSlotCount.load();
  for (std::size_t slot = 0; slot < count; ++slot)
    if (slots[slot].state.load() == 2 && path == slots[slot].path) return true;
  return false;
}

void ForgetPending(int slot) {
  if (slot >= 0) pendingSlots.load()[slot].state.store(0);
}

std::string UserName(uid_t uid) {
  struct passwd entry, *found = nullptr;
  char buffer[4096];
  return getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found ? entry.pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  struct group entry, *found = nullptr;
  char buffer[4096];
  return getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found ? entry.gr_name : std::to_string(gid);
}

// What `sed -i` keeps of a replaced file: its owner and group where the system lets us (as root),
// its mode, and its extended attributes, which hold its ACLs. Each is kept as far as allowed; a
// file system without extended attributes simply has none to copy. What could not be kept is
// returned with the reason, for the user to hear: a list of another user's that becomes one's own
// is no silent change.
std::string KeepOwnerModeAndAttributes(int fd, const std::string& path, const struct stat& st) {
  std::string notKept;
  auto lost = [&](const std::string& what, int code) {
    if (!notKept.empty()) notKept += "; ";
    notKept += what + " not kept: " + ErrnoText(code);
  };
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    const int code = errno;
    (void)fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    struct stat now;
    if (fstat(fd, &now) == 0) {
      if (now.st_uid != st.st_uid) {
        std::string owner = "owner " + UserName(st.st_uid);
        if (now.st_gid != st.st_gid) owner.append(":").append(GroupName(st.st_gid));
        lost(owner, code);
      } else if (now.st_gid != st.st_gid) {
        lost("group " + GroupName(st.st_gid), code);
      }
    }
  }
  // After fchown, which may clear the set-ID bits; the system may also drop the set-group-ID bit
  // without an error, for a group the user is not in.
  struct stat now;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  if (fchmod(fd, st.st_mode & 07777) != 0)
    lost(std::string("mode ") + mode, errno);
  else if (fstat(fd, &now) == 0 && (now.st_mode & 07777) != (st.st_mode & 07777))
    lost(std::string("mode ") + mode, EPERM);
#ifdef __linux__
  ssize_t size = listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return notKept;
  std::vector<char> names(static_cast<std::size_t>(size));
  size = listxattr(path.c_str(), names.data(), names.size());
  std::vector<char> value;
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = getxattr(path.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<std::size_t>(length));
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0 && fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
      lost(std::string("extended attribute ") + name, errno);
  }
#endif
  return notKept;
}

FileState StateOf(const struct stat& st) {
  return FileState{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                   static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The process's umask, read once: reading it means setting it, which no writer should race, and no
// program of ours changes it.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return mask;
}

// Whether /proc shows this process's files, asked once: a program does not lose it while it runs.
bool ProcReachable() {
  static const bool reachable = access("/proc/self/fd", X_OK) == 0;
  return reachable;
}

// The one temporary name of a destination: the prefix and the destination's own name, so that what
// a kill leaves between the link and the rename says whose it is, is one file at most for each
// destination, and is cleared by the next save of that destination. A name too long for the folder
// keeps its start and gets a hash of the whole in place of the rest.
std::string TemporaryNameFor(const std::string& destination, const std::string& prefix) {
  const std::size_t slash = destination.find_last_of('/');
  const std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  std::string temporary = prefix + name;
  if (temporary.size() > NAME_MAX) {
    const std::uint64_t hash = NameHash(std::string_view(name));
    char tail[24];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
    temporary.resize(NAME_MAX - std::strlen(tail));
    temporary += tail;
  }
  return FolderOf(destination) + "/" + temporary;
}

}  // namespace

void RemovePendingTemporaryFile() noexcept {
  const std::size_t count = pendingSlotCount.load();
  PendingSlot* const slots = pendingSlots.load();
  for (std::size_t slot = 0; slot < count; ++slot)
    if (slots[slot].state.load() == 2) unlink(slots[slot].path);
}

void TrackPendingTemporaryFiles(std::size_t count) {
  if (count <= pendingSlotCount.load()) return;
  // Made before any writer that would use it, and never freed: a signal handler may read it at
  // any moment, even while static objects are destroyed at the end.
  static PendingSlot* table = nullptr;
  if (table) return;  // asked once
  table = new PendingSlot[count];
  pendingSlots.store(table);
  pendingSlotCount.store(count);
}

std::optional<FileState> CurrentFileState(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return StateOf(st);
}

struct FileReader::Impl {
  int fd = -1;
  std::optional<FileState> opened;  // a regular file's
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
  if (S_ISREG(st.st_mode)) impl_->opened = StateOf(st);
}

std::optional<FileState> FileReader::OpenedState() const { return impl_->opened; }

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
  const FileCalls* calls = &SystemFileCalls();
  std::string destination;  // the file itself, symbolic links followed
  std::string temporary;    // the destination's temporary name (TemporaryNameFor)
  bool named = false;       // the temporary file has that name now
  int fd = -1;
  bool direct = false;     // a stream or device, written straight into
  bool unnamed = false;    // an O_TMPFILE file, named only by Commit
  bool replacing = false;  // the destination existed when the writer was made
  int pendingSlot = -1;    // where RemovePendingTemporaryFile finds `temporary`, if it does
  bool committed = false;
  bool durable = false;  // fsync has succeeded
  std::string notKept;
  std::uint64_t written = 0;  // bytes written so far
  std::uint64_t flushed = 0;  // bytes whose write-back has been started
  std::uint64_t synced = 0;   // bytes that the last background fdatasync covers
  std::future<int> syncing;   // that fdatasync, on a thread of its own: its errno, or 0
  // A write-back failure that a background fdatasync saw: the system tells it to that one call and
  // to no fsync after it, so it is kept here for MakeDurable to throw.
  int writeBackError = 0;

  // Waits for the background fdatasync, if one runs, and keeps its failure. The file must stay
  // open until then.
  void WaitForSyncing() {
    if (!syncing.valid()) return;
    if (const int code = syncing.get(); code != 0 && writeBackError == 0) writeBackError = code;
  }
};

AtomicFileWriter::AtomicFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AtomicFileWriter AtomicFileWriter::IntoStandardOutput() {
  auto impl = std::make_unique<Impl>();
  impl->fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (impl->fd < 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", "standard output", errno);
  impl->direct = true;
  return AtomicFileWriter(std::move(impl));
}

AtomicFileWriter::AtomicFileWriter(const std::string& destination, std::string_view temporaryPrefix,
                                   const FileCalls& calls)
    : impl_(std::make_unique<Impl>()) {
  impl_->calls = &calls;
  struct stat st;
  bool exists = false;
  impl_->destination = FollowLinks(destination, st, exists);
  impl_->replacing = exists;
  const std::string& target = impl_->destination;
  // A new file gets the usual 0666 less the umask; a replaced one keeps its own permissions.
  const mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~ProcessUmask();
  if (exists) {
    if (S_ISDIR(st.st_mode)) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, EISDIR);
    // A terminal, /dev/null or a pipe takes the text as it comes: it is no file to replace.
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      impl_->fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (impl_->fd < 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
      impl_->direct = true;
      return;
    }
    if (!S_ISREG(st.st_mode))
      Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, "It is not a regular file");
    // A file without write permission is the user's way of protecting it; root ignores the
    // bits, so they are read here rather than left to open(2).
    if ((st.st_mode & 0222) == 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, EACCES);
    // access(2) knows why a write would fail (a read-only file system, say); that is the reason given.
    if (access(target.c_str(), W_OK) != 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
  }
  const std::string folder = FolderOf(target);
  impl_->temporary = TemporaryNameFor(target, std::string(temporaryPrefix));
#if defined(__linux__) && defined(O_TMPFILE)
  // Linking the finished file in goes through /proc; without it the file is named from the start.
  if (ProcReachable()) {
    impl_->fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    impl_->unnamed = impl_->fd >= 0;
  }
#endif
  if (!impl_->unnamed) {
    const InterruptionsHeld held;
    // A file of that name is what a killed save of this destination left, and goes; unless a
    // writer of this process holds it (a batch converting two lists into one destination), whose
    // file the next name leaves alone.
    const std::string first = impl_->temporary;
    for (int attempt = 0, next = 1; impl_->fd < 0; ++attempt) {
      impl_->fd = open(impl_->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
      if (impl_->fd >= 0 || errno != EEXIST || attempt == 100) {
        if (impl_->fd < 0) Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
      } else if (PendingHolds(impl_->temporary)) {
        impl_->temporary = first + "~" + std::to_string(next++);
      } else if (unlink(impl_->temporary.c_str()) != 0) {
        Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, errno);
      }
    }
    impl_->named = true;
    impl_->pendingSlot = RememberPending(impl_->temporary);
  }
  if (exists)
    impl_->notKept = KeepOwnerModeAndAttributes(impl_->fd, target, st);
  else if (!impl_->unnamed)
    fchmod(impl_->fd, mode);  // mkostemp made it 0600; O_TMPFILE took `mode` as it was opened
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&&) noexcept = default;
AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&&) noexcept = default;

AtomicFileWriter::~AtomicFileWriter() {
  if (!impl_) return;  // moved from
  impl_->WaitForSyncing();
  if (impl_->fd >= 0) close(impl_->fd);
  if (impl_->pendingSlot < 0 && !impl_->named) return;  // nothing named
  const InterruptionsHeld held;
  ForgetPending(impl_->pendingSlot);
  if (impl_->named) unlink(impl_->temporary.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(impl_->fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(n < 0 ? errno : ENOSPC));
    bytes.remove_prefix(static_cast<std::size_t>(n));
    impl_->written += static_cast<std::uint64_t>(n);
  }
#ifdef __linux__
  // A long file is put on its way to the disk while it is written, so that the fsync of Commit
  // finds little left to do: the write-back of every step is started as it is written, and every
  // few steps an fdatasync on a thread of its own waits for what was written so far. That also
  // has a disk with a cache of its own (a virtual disk's host, say) flush it as the file goes,
  // rather than all of it at the end, while the conversion goes on undisturbed.
  constexpr std::uint64_t kWriteBackStep = 4u << 20;
  constexpr std::uint64_t kSyncStep = 16u << 20;
  if (!impl_->direct && impl_->written - impl_->flushed >= kWriteBackStep) {
    // A failure to start the write-back is no failure to write: the syncs have the last word.
    sync_file_range(impl_->fd, static_cast<off_t>(impl_->flushed), static_cast<off_t>(impl_->written - impl_->flushed),
                    SYNC_FILE_RANGE_WRITE);
    impl_->flushed = impl_->written;
    const bool syncIdle =
        !impl_->syncing.valid() || impl_->syncing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (impl_->flushed - impl_->synced >= kSyncStep && syncIdle) {
      impl_->WaitForSyncing();
      try {
        // Signals stay the calling thread's: a program that holds them there must not have them
        // delivered here instead.
        const InterruptionsHeld held;
        impl_->syncing = std::async(
            std::launch::async, [fd = impl_->fd, sync = impl_->calls->fdatasync] { return sync(fd) == 0 ? 0 : errno; });
        impl_->synced = impl_->flushed;
      } catch (const std::system_error&) {
        // No thread to spare: the fsync of Commit does it all.
      }
    }
  }
#endif
}

const std::string& AtomicFileWriter::NotKept() const { return impl_->notKept; }

std::string AtomicFileWriter::Folder() const { return impl_->direct ? std::string() : FolderOf(impl_->destination); }

void AtomicFileWriter::StartWriteBack() {
#ifdef __linux__
  if (impl_->direct || impl_->durable || impl_->written == impl_->flushed) return;
  sync_file_range(impl_->fd, static_cast<off_t>(impl_->flushed), 0, SYNC_FILE_RANGE_WRITE);
  impl_->flushed = impl_->written;
#endif
}

void AtomicFileWriter::MakeDurable() {
  // A full disk may only show at fsync or close; either is a failed write. A stream has nothing
  // to sync, and what it took cannot be taken back.
  if (impl_->direct || impl_->durable) return;
  impl_->WaitForSyncing();
  if (impl_->writeBackError != 0)
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(impl_->writeBackError));
  if (impl_->calls->fsync(impl_->fd) != 0)
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(errno));
  impl_->durable = true;
}

void AtomicFileWriter::Commit(const std::function<void()>& beforeReplace) {
  MakeDurable();
  // While an O_TMPFILE file has no name, a kill here leaves nothing behind.
  if (beforeReplace) beforeReplace();
  if (impl_->direct) {
    const int fd = impl_->fd;
    impl_->fd = -1;
    if (close(fd) != 0) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(errno));
    impl_->committed = true;
    return;
  }
  const FileCalls& calls = *impl_->calls;
  const std::string self = impl_->unnamed ? "/proc/self/fd/" + std::to_string(impl_->fd) : std::string();
  if (impl_->unnamed && !impl_->replacing) {
    // What a killed save of this destination may have left goes first, whichever way this one ends.
    unlink(impl_->temporary.c_str());
    // Nothing to replace: the complete file takes the destination's name at once, as a rename
    // would give it, unless a file has taken that name meanwhile, which a rename then replaces.
    if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, impl_->destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      const int fd = impl_->fd;
      impl_->fd = -1;
      if (close(fd) != 0) {
        const int code = errno;
        unlink(impl_->destination.c_str());  // there was none: as it was
        throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(code));
      }
      impl_->committed = true;
      return;
    }
    if (errno != EEXIST) Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, errno);
  }
  const InterruptionsHeld held;  // from here the temporary file has a name until it is the destination
  if (impl_->unnamed) {
    // A file of the temporary name is what a killed save of this destination left: it goes.
    for (int attempt = 0; !impl_->named; ++attempt) {
      if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, impl_->temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        impl_->named = true;
        // A signal held back until the end of Commit must find it, should Commit fail.
        impl_->pendingSlot = RememberPending(impl_->temporary);
      } else if (errno != EEXIST || attempt == 1 || unlink(impl_->temporary.c_str()) != 0) {
        Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, errno);
      }
    }
  }
  const int fd = impl_->fd;
  impl_->fd = -1;
  if (close(fd) != 0) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), ErrnoText(errno));
  if (calls.rename(impl_->temporary.c_str(), impl_->destination.c_str()) != 0)
    Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, errno);
  impl_->named = false;  // the name is the destination's now
  impl_->committed = true;
  ForgetPending(impl_->pendingSlot);
  impl_->pendingSlot = -1;
}

const FileCalls& SystemFileCalls() {
  static const FileCalls calls;
  return calls;
}

std::string SyncFolder(const std::string& folder, const FileCalls& calls) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoText(errno);
  // Some file systems cannot sync a folder (EINVAL); their names are then as durable as they get.
  const bool synced = calls.syncFolder(fd) == 0 || errno == EINVAL;
  const int code = errno;
  close(fd);
  return synced ? std::string() : ErrnoText(code);
}

void ProveNameCanBeMade(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    // Made by someone else meanwhile: the name can be made.
    if (errno == EEXIST) return;
    Fail(ConvertErrorKind::kCreate, "Cannot create file", path, errno);
  }
  close(fd);
  unlink(path.c_str());
}

}  // namespace halvex

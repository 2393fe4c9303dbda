// FileIo on Windows: a temporary file beside the destination, marked for deletion from its creation
// so that the system removes it however the process ends, given the replaced file's attributes and
// security, written, flushed, and renamed over the destination by its handle, the mark cleared just
// before. Paths arrive as UTF-8 and reach the wide calls as full `\\?\` names, so that a path over
// MAX_PATH works too.
#include "FileIo.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "ConvertError.h"
#include "NameHash.h"
#include "platform/win32/FileCalls.h"
#include "platform/win32/KeptParts.h"
#include "win32/CallsOwned.h"
#include "win32/ScopedHandle.h"
#include "win32/SystemErrorText.h"
#include "win32/SystemPath.h"
#include "win32/WideText.h"

namespace halvex {
namespace {

// "Cannot open file "<full path>"" and the system's whole text as the reason: the window's error box
// shows both, lstconv prints them after the list's name.
[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& shownPath, DWORD code) {
  throw ConvertError(kind, std::string(what) + " \"" + shownPath + "\"", win32::SystemErrorText(code));
}

std::wstring FolderOf(const std::wstring& fullPath) {
  const std::size_t cut = fullPath.find_last_of(L"\\/");
  return cut == std::wstring::npos ? L"." : fullPath.substr(0, cut + 1);
}

// The one temporary name of a destination: the prefix, the destination's own name and ".tmp", so
// that what a kill between the clearing of the mark and the rename leaves says whose it is, is one
// file at most for each destination, and is cleared by the next save of that destination. A name
// longer than a file system takes keeps its start and gets a hash of the whole in place of the rest.
// `copy`, when not 0, makes the name of a second writer of the same destination in this process.
std::wstring TemporaryNameFor(const std::wstring& target, std::string_view prefix, unsigned copy) {
  constexpr std::size_t kNameMax = 255;  // UTF-16 units of one name, on NTFS, FAT and exFAT alike
  const std::wstring end = (copy ? L"~" + std::to_wstring(copy) : std::wstring()) + L".tmp";
  const std::wstring folder = FolderOf(target);
  const std::wstring name = target.substr(folder.size());
  std::wstring temporary = win32::Utf8ToWide(prefix) + name;
  if (temporary.size() + end.size() > kNameMax) {
    const std::uint64_t hash = NameHash(std::wstring_view(name));
    std::wstring tail = L"~";
    for (int shift = 60; shift >= 0; shift -= 4) tail += L"0123456789abcdef"[(hash >> shift) & 0xf];
    std::size_t keep = kNameMax - end.size() - tail.size();
    if (IS_HIGH_SURROGATE(temporary[keep - 1])) --keep;  // a character is never cut in two
    temporary.resize(keep);
    temporary += tail;
  }
  return folder + temporary + end;
}

// A temporary name that a writer of this process holds, given back when it goes. A batch may
// convert two lists into one destination, and refuses the second only when it comes to replace
// it: the second writer must neither take the first's file for a leftover nor be refused, so it
// takes the next free copy of the name. Names are compared as the file system compares them.
class HeldName {
 public:
  HeldName() = default;
  ~HeldName() { Release(); }
  HeldName(const HeldName&) = delete;
  HeldName& operator=(const HeldName&) = delete;

  // Holds `name` unless another writer of this process does.
  bool Take(const std::wstring& name) {
    std::wstring key = name;
    if (!key.empty()) CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    const std::lock_guard hold(Lock());
    if (!Held().insert(key).second) return false;
    key_ = std::move(key);
    return true;
  }
  void Release() {
    if (key_.empty()) return;
    const std::lock_guard hold(Lock());
    Held().erase(key_);
    key_.clear();
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::set<std::wstring>& Held() {
    static std::set<std::wstring> held;
    return held;
  }
  std::wstring key_;
};

}  // namespace

// The system removes the temporary file of an ended process itself (it is marked for deletion).
void RemovePendingTemporaryFile() noexcept {}

// Temporary files are marked for deletion until complete: there is nothing to track.
void TrackPendingTemporaryFiles(std::size_t) {}

namespace {

// Volume serial number, file ID, size and last write time: what tells that a file changed.
std::optional<FileState> StateOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileState{
      {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
      static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                info.ftLastWriteTime.dwLowDateTime)};
}

}  // namespace

std::optional<FileState> CurrentFileState(const std::string& path) {
  const win32::FileHandle file(CreateFileW(ToSystemPath(path).wide.c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return std::nullopt;
  return StateOfHandle(file.Get());
}

struct FileReader::Impl {
  win32::FileHandle file;
  std::optional<FileState> opened;  // a disk file's
};

std::optional<FileState> FileReader::OpenedState() const { return impl_->opened; }

FileReader::FileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  const SystemPath file = ToSystemPath(path);
  // Others may read the list meanwhile but not change it.
  impl_->file.Reset(CreateFileW(file.wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!impl_->file) Fail(ConvertErrorKind::kOpen, "Cannot open file", file.shown, GetLastError());
  if (GetFileType(impl_->file.Get()) == FILE_TYPE_DISK) impl_->opened = StateOfHandle(impl_->file.Get());
}

FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* buffer, std::size_t size) {
  DWORD n = 0;
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!ReadFile(impl_->file.Get(), buffer, want, &n, nullptr))
    throw ConvertError(ConvertErrorKind::kRead, "Stream read error");
  return n;
}

// A file closed through the call table, so that a recording fake sees its close.
using OwnedFile = win32::CallsOwned<HANDLE, &FileCalls::closeHandle>;

struct AtomicFileWriter::Impl {
  explicit Impl(const FileCalls& calls) : calls(&calls), owned(calls, nullptr) {}
  const FileCalls* calls;
  SystemPath destination;
  std::wstring temporary;              // its full name, while the temporary file has it
  HeldName held;                       // the temporary name, while this writer may use it
  OwnedFile owned;                     // the temporary file or the device, until it is closed
  HANDLE file = INVALID_HANDLE_VALUE;  // where the bytes go: the temporary file or standard output
  bool direct = false;                 // standard output or a device, written straight into
  bool marked = false;                 // the temporary file goes when its handle closes
  bool committed = false;
  bool durable = false;  // FlushFileBuffers has succeeded
  std::string notKept;

  bool Mark(bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    if (!calls->setFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) return false;
    marked = deleted;
    return true;
  }

  // Renames the temporary file over the destination through its handle, the destination's full
  // `\\?\` name given as FILE_RENAME_INFO takes it: counted in bytes, and ended by a NUL as well.
  bool RenameOverDestination() const {
    const std::wstring& target = destination.wide;
    const std::size_t bytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(rename->FileName, target.c_str(), bytes + sizeof(wchar_t));
    return calls->setFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
  }
};

AtomicFileWriter::AtomicFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AtomicFileWriter AtomicFileWriter::IntoStandardOutput() {
  auto impl = std::make_unique<Impl>(SystemFileCalls());
  impl->file = GetStdHandle(STD_OUTPUT_HANDLE);
  if (impl->file == INVALID_HANDLE_VALUE || impl->file == nullptr)
    Fail(ConvertErrorKind::kCreate, "Cannot create file", "standard output", ERROR_INVALID_HANDLE);
  impl->direct = true;
  return AtomicFileWriter(std::move(impl));
}

AtomicFileWriter::AtomicFileWriter(const std::string& destination, std::string_view temporaryPrefix,
                                   const FileCalls& calls)
    : impl_(std::make_unique<Impl>(calls)) {
  impl_->destination = ToSystemPath(destination);
  const std::wstring& target = impl_->destination.wide;
  const std::string& shown = impl_->destination.shown;
  // GetFullPathNameW gives a device name (NUL, CON, COM1.LST) as "\\.\NAME": there is no file to
  // replace, and the system's own rule says what a device is.
  if (target.starts_with(L"\\\\.\\")) {
    const HANDLE device = calls.createFile(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, GetLastError());
    impl_->owned = OwnedFile(calls, device);
    impl_->file = device;
    impl_->direct = true;
    return;
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, ERROR_ACCESS_DENIED);
    // A read-only file would refuse to be opened for writing; a rename over it must refuse too.
    if (attributes & FILE_ATTRIBUTE_READONLY)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, ERROR_ACCESS_DENIED);
  }
  std::wstring temporary;
  for (unsigned copy = 0; !impl_->held.Take(temporary = TemporaryNameFor(target, temporaryPrefix, copy));) ++copy;
  // Beyond writing: DELETE to mark it and rename it, the rest to give it the replaced file's
  // attributes and security through the handle.
  constexpr DWORD kAccess = GENERIC_WRITE | DELETE | FILE_WRITE_ATTRIBUTES | WRITE_DAC | WRITE_OWNER;
  // A file of that name is what a killed save of this destination left: it goes, unless another
  // process holds it open, whose reason is the one given.
  for (int attempt = 0; impl_->file == INVALID_HANDLE_VALUE; ++attempt) {
    const HANDLE file =
        calls.createFile(temporary.c_str(), kAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      impl_->owned = OwnedFile(calls, file);
      impl_->file = file;
      break;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS || attempt == 1) Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, code);
    if (!calls.deleteFile(temporary.c_str()))
      Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, GetLastError());
  }
  impl_->temporary = temporary;
  // Before anything is written: from here the system removes it however the process ends.
  if (!impl_->Mark(true)) {
    const DWORD code = GetLastError();
    impl_->owned.Reset();
    calls.deleteFile(temporary.c_str());
    Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, code);
  }
  if (attributes != INVALID_FILE_ATTRIBUTES)
    impl_->notKept = KeepAttributesAndSecurity(target, impl_->file, attributes, calls);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&&) noexcept = default;
AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&&) noexcept = default;

AtomicFileWriter::~AtomicFileWriter() {
  if (!impl_ || impl_->direct || impl_->committed) return;  // moved from, a stream, or in place
  // Marked, it goes as it closes; a file whose mark could not be set or set again goes by name.
  const bool marked = impl_->marked;
  impl_->owned.Reset();
  if (!marked && !impl_->temporary.empty()) impl_->calls->deleteFile(impl_->temporary.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!impl_->calls->writeFile(impl_->file, bytes.data(), want, &written, nullptr) || written == 0) {
      const DWORD code = GetLastError();
      throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError),
                         win32::SystemErrorText(code ? code : ERROR_DISK_FULL));
    }
    bytes.remove_prefix(written);
  }
}

const std::string& AtomicFileWriter::NotKept() const { return impl_->notKept; }

std::string AtomicFileWriter::Folder() const {
  return impl_->direct ? std::string() : win32::WideToUtf8(FolderOf(impl_->destination.wide));
}

// The system writes back on its own schedule; FlushFileBuffers is the one wait there is.
void AtomicFileWriter::StartWriteBack() {}

void AtomicFileWriter::MakeDurable() {
  if (impl_->direct || impl_->durable) return;
  if (!impl_->calls->flushFileBuffers(impl_->file)) {
    const DWORD code = GetLastError();
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), win32::SystemErrorText(code));
  }
  impl_->durable = true;
}

void AtomicFileWriter::Commit(const std::function<void()>& beforeReplace) {
  MakeDurable();
  // While the temporary file is still marked for deletion, a process ended here leaves nothing.
  if (beforeReplace) beforeReplace();
  if (impl_->direct) {
    impl_->committed = true;
    return;
  }
  const std::string& shown = impl_->destination.shown;
  // The mark is cleared only to be followed at once by the rename, through the same handle: a file
  // renamed while marked would be removed under its new name as it closes. A process ended between
  // the two leaves the file under its temporary name, which the next save of this destination
  // removes.
  if (!impl_->Mark(false)) Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, GetLastError());
  if (!impl_->RenameOverDestination()) {
    const DWORD code = GetLastError();
    impl_->Mark(true);  // to go as it closes; else the destructor removes it by name
    Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, code);
  }
  // NTFS logs the rename in its journal, so that after a power cut the destination has its old
  // file or its new one, never neither; which of them depends on whether the log reached the disk.
  impl_->committed = true;
  impl_->temporary.clear();
  impl_->owned.Reset();
  impl_->file = INVALID_HANDLE_VALUE;
}

// Windows documents no call that waits until a rename on one volume is on the disk (short of
// FlushFileBuffers on the whole volume, which needs an administrator): NTFS writes its log, and
// the rename with it, on its own schedule. There is nothing more to do here.
std::string SyncFolder(const std::string&, const FileCalls&) { return {}; }

const FileCalls& SystemFileCalls() {
  static const FileCalls calls;
  return calls;
}

void ProveNameCanBeMade(const std::string& path) {
  const SystemPath file = ToSystemPath(path);
  // A device is written straight into, and an existing file is replaced: both names are made.
  if (file.wide.starts_with(L"\\\\.\\") || GetFileAttributesW(file.wide.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  // Removed by the system as its handle closes.
  const win32::FileHandle made(CreateFileW(file.wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (made) return;
  const DWORD code = GetLastError();
  // Made by someone else meanwhile: the name can be made.
  if (code != ERROR_FILE_EXISTS) Fail(ConvertErrorKind::kCreate, "Cannot create file", file.shown, code);
}

}  // namespace halvex

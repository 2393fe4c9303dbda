// FileIo on Windows: a temporary file in the destination's folder, flushed, then MoveFileEx over
// the destination, which is a single rename (ReplaceFile is not atomic under every Windows API
// implementation and can leave a stray file behind). Until it is complete the temporary file is
// marked for deletion, so the system removes it however the process ends.
#include "FileIo.h"

#include <windows.h>

#include <vector>

#include "ConvertError.h"
#include "win32/ScopedHandle.h"
#include "win32/SystemErrorText.h"

namespace halvex {
namespace {

std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& path, DWORD code) {
  throw ConvertError(kind, std::string(what) + " \"" + FullPath(path) + "\"", win32::SystemErrorText(code));
}

std::string FolderOf(const std::string& fullPath) {
  const std::size_t cut = fullPath.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  return fullPath.substr(0, cut + 1);
}

// What the replaced file had of its own: its attributes and its security descriptor (owner, group
// and DACL where this user may set them, else the DACL alone). Set by name before the temporary file
// is marked for deletion, when it could no longer be opened.
void KeepAttributesAndSecurity(const std::string& destination, const std::string& temporary, DWORD attributes) {
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (attributes & kKept) SetFileAttributesA(temporary.c_str(), attributes & kKept);
  constexpr SECURITY_INFORMATION kAll =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityA(destination.c_str(), kAll, nullptr, 0, &size);
  if (size == 0) return;
  std::vector<char> descriptor(size);
  if (!GetFileSecurityA(destination.c_str(), kAll, descriptor.data(), size, &size)) return;
  if (!SetFileSecurityA(temporary.c_str(), kAll, descriptor.data()))
    SetFileSecurityA(temporary.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
}

bool MarkForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

}  // namespace

// The system removes the temporary file of an ended process itself (it is marked for deletion).
void RemovePendingTemporaryFile() noexcept {}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  const win32::FileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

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

std::optional<FileState> CurrentFileState(const std::string& path) {
  const win32::FileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return std::nullopt;
  return StateOfHandle(file.Get());
}

struct FileReader::Impl {
  win32::FileHandle file;
  std::optional<FileState> opened;  // a disk file's
};

std::optional<FileState> FileReader::OpenedState() const { return impl_->opened; }

FileReader::FileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  // Others may read the list meanwhile but not change it.
  impl_->file.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!impl_->file) Fail(ConvertErrorKind::kOpen, "Cannot open file", path, GetLastError());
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

struct AtomicFileWriter::Impl {
  std::string destination;
  std::string temporary;
  win32::FileHandle owned;             // the temporary file, until it is closed to be renamed
  HANDLE file = INVALID_HANDLE_VALUE;  // where the bytes go: the temporary file or standard output
  bool direct = false;                 // standard output, written straight into and not closed
  bool markedDeleted = false;          // the temporary file goes when its handle closes
  bool committed = false;
};

AtomicFileWriter::AtomicFileWriter(const std::string& destination) : impl_(std::make_unique<Impl>()) {
  if (destination == kStandardOutput) {
    impl_->file = GetStdHandle(STD_OUTPUT_HANDLE);
    if (impl_->file == INVALID_HANDLE_VALUE || impl_->file == nullptr)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, ERROR_INVALID_HANDLE);
    impl_->direct = true;
    return;
  }
  impl_->destination = FullPath(destination);
  const DWORD attributes = GetFileAttributesA(impl_->destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, ERROR_ACCESS_DENIED);
    // A read-only file would refuse to be opened for writing; a rename over it must refuse too.
    if (attributes & FILE_ATTRIBUTE_READONLY)
      Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, ERROR_ACCESS_DENIED);
  }
  char temporary[MAX_PATH * 4];
  if (!GetTempFileNameA(FolderOf(impl_->destination).c_str(), "hx", 0, temporary))
    Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, GetLastError());
  impl_->temporary = temporary;
  impl_->owned.Reset(
      CreateFileA(temporary, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!impl_->owned) {
    const DWORD code = GetLastError();
    DeleteFileA(temporary);
    impl_->temporary.clear();
    Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, code);
  }
  if (attributes != INVALID_FILE_ATTRIBUTES)
    KeepAttributesAndSecurity(impl_->destination, impl_->temporary, attributes);
  impl_->file = impl_->owned.Get();
  impl_->markedDeleted = MarkForDeletion(impl_->file, true);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (impl_->direct) return;
  impl_->owned.Reset();
  if (!impl_->committed && !impl_->temporary.empty()) DeleteFileA(impl_->temporary.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(impl_->file, bytes.data(), want, &written, nullptr) || written == 0) {
      const DWORD code = GetLastError();
      throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError),
                         win32::SystemErrorText(code ? code : ERROR_DISK_FULL));
    }
    bytes.remove_prefix(written);
  }
}

const std::string& AtomicFileWriter::NotKept() const {
  static const std::string kEverythingKept;
  return kEverythingKept;
}

void AtomicFileWriter::Commit(const std::function<void()>& beforeReplace) {
  if (impl_->direct) {
    if (beforeReplace) beforeReplace();
    impl_->committed = true;
    return;
  }
  if (!FlushFileBuffers(impl_->file)) {
    const DWORD code = GetLastError();
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError), win32::SystemErrorText(code));
  }
  if (impl_->markedDeleted && !MarkForDeletion(impl_->file, false))
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
  impl_->markedDeleted = false;
  impl_->owned.Reset();
  impl_->file = INVALID_HANDLE_VALUE;
  if (beforeReplace) beforeReplace();
  if (!MoveFileExA(impl_->temporary.c_str(), impl_->destination.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, GetLastError());
  impl_->committed = true;
}

}  // namespace halvex

// FileIo on Windows: a temporary file in the destination's folder, flushed, then MoveFileEx over
// the destination, which is a single rename (ReplaceFile is not atomic under every Windows API
// implementation and can leave a stray file behind). Until it is complete the temporary file is
// marked for deletion, so the system removes it however the process ends. Paths arrive as UTF-8 and
// reach the wide calls as full `\\?\` names, so that a path over MAX_PATH works too.
#include "FileIo.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "ConvertError.h"
#include "platform/win32/FileCalls.h"
#include "platform/win32/KeptParts.h"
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

// A new file "PREFIXXXXXXXXX.tmp" in `folder`, made with CREATE_NEW so that no other file is
// taken. GetTempFileName would do it, but takes no folder longer than MAX_PATH - 14 characters.
HANDLE CreateTemporaryFile(const std::wstring& folder, std::string_view prefix, std::wstring& name) {
  const std::wstring widePrefix = win32::Utf8ToWide(prefix);
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt, seed = seed * 1664525u + 1013904223u) {
    wchar_t unique[16];
    std::swprintf(unique, std::size(unique), L"%08lX.tmp", static_cast<unsigned long>(seed));
    name = folder + widePrefix + unique;
    HANDLE file =
        CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool MarkForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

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

struct AtomicFileWriter::Impl {
  const FileCalls* calls = &SystemFileCalls();
  SystemPath destination;
  std::wstring temporary;
  win32::FileHandle owned;             // the temporary file, until it is closed to be renamed
  HANDLE file = INVALID_HANDLE_VALUE;  // where the bytes go: the temporary file or standard output
  bool direct = false;                 // standard output or a device, written straight into
  bool markedDeleted = false;          // the temporary file goes when its handle closes
  bool committed = false;
  bool durable = false;  // FlushFileBuffers has succeeded
  std::string notKept;
};

AtomicFileWriter::AtomicFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AtomicFileWriter AtomicFileWriter::IntoStandardOutput() {
  auto impl = std::make_unique<Impl>();
  impl->file = GetStdHandle(STD_OUTPUT_HANDLE);
  if (impl->file == INVALID_HANDLE_VALUE || impl->file == nullptr)
    Fail(ConvertErrorKind::kCreate, "Cannot create file", "standard output", ERROR_INVALID_HANDLE);
  impl->direct = true;
  return AtomicFileWriter(std::move(impl));
}

AtomicFileWriter::AtomicFileWriter(const std::string& destination, std::string_view temporaryPrefix,
                                   const FileCalls& calls)
    : impl_(std::make_unique<Impl>()) {
  impl_->calls = &calls;
  impl_->destination = ToSystemPath(destination);
  const std::wstring& target = impl_->destination.wide;
  const std::string& shown = impl_->destination.shown;
  // GetFullPathNameW gives a device name (NUL, CON, COM1.LST) as "\\.\NAME": there is no file to
  // replace, and the system's own rule says what a device is.
  if (target.starts_with(L"\\\\.\\")) {
    impl_->owned.Reset(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    if (!impl_->owned) Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, GetLastError());
    impl_->file = impl_->owned.Get();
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
  HANDLE temporary = CreateTemporaryFile(FolderOf(target), temporaryPrefix, impl_->temporary);
  const DWORD code = GetLastError();
  impl_->owned.Reset(temporary);
  if (!impl_->owned) {
    impl_->temporary.clear();
    Fail(ConvertErrorKind::kCreate, "Cannot create file", shown, code);
  }
  // Set by name before the temporary file is marked for deletion, when it could no longer be opened.
  if (attributes != INVALID_FILE_ATTRIBUTES)
    impl_->notKept = KeepAttributesAndSecurity(target, impl_->temporary, attributes);
  impl_->file = impl_->owned.Get();
  impl_->markedDeleted = MarkForDeletion(impl_->file, true);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&&) noexcept = default;
AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&&) noexcept = default;

AtomicFileWriter::~AtomicFileWriter() {
  if (!impl_ || impl_->direct) return;  // moved from, or standard output
  impl_->owned.Reset();
  if (!impl_->committed && !impl_->temporary.empty()) DeleteFileW(impl_->temporary.c_str());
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
  if (impl_->markedDeleted && !MarkForDeletion(impl_->file, false))
    throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
  impl_->markedDeleted = false;
  impl_->owned.Reset();
  impl_->file = INVALID_HANDLE_VALUE;
  if (!impl_->calls->moveFileEx(impl_->temporary.c_str(), impl_->destination.wide.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination.shown, GetLastError());
  impl_->committed = true;
}

// MOVEFILE_WRITE_THROUGH returns only once the new name is on the disk.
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

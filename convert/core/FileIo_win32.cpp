// FileIo on Windows: a temporary file in the destination's folder, flushed, then MoveFileEx over
// the destination, which is a single rename (ReplaceFile is not atomic under every Windows API
// implementation and can leave a stray file behind).
#include <windows.h>

#include "ConvertError.h"
#include "FileIo.h"

namespace halvex {
namespace {

std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  // A buffer that is too small makes GetFullPathNameA return the size it needs, so n can exceed
  // the buffer; the path then stays as given.
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

[[noreturn]] void Fail(ConvertErrorKind kind, const char* what, const std::string& path, DWORD code) {
  throw ConvertError(kind,
                     std::string(what) + " \"" + FullPath(path) + "\". " + SystemErrorText(static_cast<int>(code)));
}

std::string FolderOf(const std::string& fullPath) {
  const std::size_t cut = fullPath.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  // The separator stays on: C:\a.lst gives C:\, the root, where C: alone would mean the drive's
  // current folder.
  return fullPath.substr(0, cut + 1);
}

}  // namespace

std::string SystemErrorText(int code) {
  char buffer[1024];
  // Without FORMAT_MESSAGE_IGNORE_INSERTS a message with %1 in it would ask for arguments that are
  // not passed here.
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, n);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.pop_back();
  return text;
}

struct FileReader::Impl {
  HANDLE file = INVALID_HANDLE_VALUE;
};

FileReader::FileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  // Others may read the list meanwhile but not change it.
  impl_->file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (impl_->file == INVALID_HANDLE_VALUE) Fail(ConvertErrorKind::kOpen, "Cannot open file", path, GetLastError());
}

FileReader::~FileReader() {
  if (impl_->file != INVALID_HANDLE_VALUE) CloseHandle(impl_->file);
}

std::size_t FileReader::Read(char* buffer, std::size_t size) {
  DWORD n = 0;
  // ReadFile counts in 32 bits, so one call asks for 1 GiB at most; a larger request gets a short
  // read and the caller calls again.
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!ReadFile(impl_->file, buffer, want, &n, nullptr))
    throw ConvertError(ConvertErrorKind::kRead, "Stream read error");
  return n;
}

struct AtomicFileWriter::Impl {
  std::string destination;
  std::string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool committed = false;
};

AtomicFileWriter::AtomicFileWriter(const std::string& destination) : impl_(std::make_unique<Impl>()) {
  // Made absolute once, so that a change of the current folder before Commit cannot send the file
  // elsewhere.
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
  // The number 0 makes GetTempFileNameA pick a free name and create an empty file under it, which
  // CREATE_ALWAYS below then opens. It lies in the destination's folder because MoveFileExA in
  // Commit, called without MOVEFILE_COPY_ALLOWED, cannot cross volumes.
  if (!GetTempFileNameA(FolderOf(impl_->destination).c_str(), "hx", 0, temporary))
    Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, GetLastError());
  impl_->temporary = temporary;
  impl_->file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->file == INVALID_HANDLE_VALUE) {
    // The code is read first, as DeleteFileA may change it. The destructor does not run for a
    // constructor that throws, so the file made above is removed here.
    const DWORD code = GetLastError();
    DeleteFileA(temporary);
    impl_->temporary.clear();
    Fail(ConvertErrorKind::kCreate, "Cannot create file", destination, code);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  // Closed first: the handle shares nothing, so the file could not be deleted while it is open.
  if (impl_->file != INVALID_HANDLE_VALUE) CloseHandle(impl_->file);
  if (!impl_->committed && !impl_->temporary.empty()) DeleteFileA(impl_->temporary.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A call that succeeds but takes nothing counts as a failure too, or the loop would never end.
    if (!WriteFile(impl_->file, bytes.data(), want, &written, nullptr) || written == 0)
      throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
    bytes.remove_prefix(written);
  }
}

void AtomicFileWriter::Commit() {
  if (!FlushFileBuffers(impl_->file)) throw ConvertError(ConvertErrorKind::kWrite, std::string(kStreamWriteError));
  // The move needs the handle closed, as it was opened without sharing. The reset keeps the
  // destructor from closing it again when the move fails; committed is still false then, so the
  // temporary file is deleted.
  CloseHandle(impl_->file);
  impl_->file = INVALID_HANDLE_VALUE;
  if (!MoveFileExA(impl_->temporary.c_str(), impl_->destination.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail(ConvertErrorKind::kCreate, "Cannot create file", impl_->destination, GetLastError());
  impl_->committed = true;
}

}  // namespace halvex

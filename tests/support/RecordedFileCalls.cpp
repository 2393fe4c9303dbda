// FileCallRecorder: fakes that forward to the system's calls under one lock, recording each.
#include "RecordedFileCalls.h"

#include <io.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "win32/WideText.h"

namespace halvex::test {

using win32::WideToUtf8;

namespace {

// Stands between the code under test and the system's file calls, then judges the order of what
// was recorded. Each fake but the close first asks Failing whether a test wants this call refused,
// then either refuses it or forwards it, and notes the outcome through Record. They share one
// State behind `active`, which lives as long as the FileCallRecorder. SaveOrderFaults and RenameOf
// work on a copied list of calls and need no recorder.
struct Failure {
  RecordedCall::Kind kind;
  std::wstring nameEnd;
  DWORD code;
};

// What the fakes share. They are plain functions with no object to hold it, and may run on several
// threads, so `calls`, `names` and `failures` are touched only under `lock`.
struct State {
  std::mutex lock;
  std::vector<RecordedCall> calls;
  std::map<HANDLE, std::wstring> names;  // each file's name as it was created
  std::vector<Failure> failures;
};
// Null while no recorder lives; the fakes use it unchecked, so the table may be called only during
// a recorder's life.
State* active = nullptr;

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  // The size is tested first: with a text shorter than `end` the unsigned subtraction would wrap
  // and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Records a call, keeping the system's last error for the caller; `file` is a call by name's.
void Record(RecordedCall::Kind kind, HANDLE handle, std::wstring file, std::wstring target, bool succeeded) {
  // Read before anything else, since taking the lock or allocating could change the error that the
  // caller is about to ask for.
  const DWORD code = GetLastError();
  {
    const std::lock_guard hold(active->lock);
    // Calls by handle come with an empty name and get the one their file was created with. A
    // handle that was not created through this table stays nameless.
    if (file.empty())
      if (const auto found = active->names.find(handle); found != active->names.end()) file = found->second;
    // The position of standard output lets a test tell which output came before this call. Text
    // still in the C library's buffer is not counted, and the value is -1 when the position cannot
    // be told.
    active->calls.push_back({kind, handle, std::move(file), std::move(target), succeeded, _telli64(_fileno(stdout))});
  }
  SetLastError(code);
}

// The error a call of `kind` on `handle` or `name` is to fail with, if any.
std::optional<DWORD> Failing(RecordedCall::Kind kind, HANDLE handle, const std::wstring& name) {
  // Given up on return, before the caller goes on to Record, which takes the same lock; std::mutex
  // cannot be locked twice by one thread.
  const std::lock_guard hold(active->lock);
  std::wstring file = name;
  if (file.empty())
    if (const auto found = active->names.find(handle); found != active->names.end()) file = found->second;
  // The first entry that matches wins, in the order the test added them. An empty `nameEnd`
  // matches every name.
  for (const Failure& failure : active->failures)
    if (failure.kind == kind && EndsWith(file, failure.nameEnd)) return failure.code;
  return std::nullopt;
}

// Fails the call as the system would: nothing done, the error left for GetLastError.
template <class Result>
Result Refuse(DWORD code, Result result) {
  // Must come after Record, which puts back the error it found on entry and would otherwise hide
  // this code.
  SetLastError(code);
  return result;
}

HANDLE WINAPI CreateFileCall(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                             DWORD flags, HANDLE model) {
  if (const auto code = Failing(RecordedCall::kCreate, nullptr, name)) {
    Record(RecordedCall::kCreate, nullptr, name, {}, false);
    return Refuse(*code, INVALID_HANDLE_VALUE);
  }
  const HANDLE file = CreateFileW(name, access, share, security, disposition, flags, model);
  if (file != INVALID_HANDLE_VALUE) {
    // Held for this block only, as Record below locks again.
    const std::lock_guard hold(active->lock);
    active->names[file] = name;  // a handle value closed before may come back for another file
  }
  Record(RecordedCall::kCreate, file, name, {}, file != INVALID_HANDLE_VALUE);
  return file;
}

BOOL WINAPI DeleteFileCall(LPCWSTR name) {
  if (const auto code = Failing(RecordedCall::kDelete, nullptr, name)) {
    Record(RecordedCall::kDelete, nullptr, name, {}, false);
    return Refuse(*code, FALSE);
  }
  const BOOL done = DeleteFileW(name);
  Record(RecordedCall::kDelete, nullptr, name, {}, done != 0);
  return done;
}

BOOL WINAPI SetFileInformationCall(HANDLE file, FILE_INFO_BY_HANDLE_CLASS what, LPVOID info, DWORD size) {
  // One system call serves several purposes, so the kind is worked out from the information class,
  // and for a disposition also from its flag. This has to come before Failing, which matches on
  // the kind.
  RecordedCall::Kind kind = RecordedCall::kOtherInformation;
  std::wstring target;
  if (what == FileDispositionInfo)
    kind = static_cast<FILE_DISPOSITION_INFO*>(info)->DeleteFile ? RecordedCall::kMark : RecordedCall::kUnmark;
  if (what == FileBasicInfo) kind = RecordedCall::kAttributes;
  if (what == FileRenameInfo) {
    const auto* rename = static_cast<FILE_RENAME_INFO*>(info);
    kind = RecordedCall::kRename;
    // FileNameLength counts bytes, not characters: 20 bytes are 10 characters of 2 bytes. The
    // length is used instead of looking for a terminating null.
    target.assign(rename->FileName, rename->FileNameLength / sizeof(wchar_t));
  }
  if (const auto code = Failing(kind, file, {})) {
    Record(kind, file, {}, target, false);
    return Refuse(*code, FALSE);
  }
  const BOOL done = SetFileInformationByHandle(file, what, info, size);
  Record(kind, file, {}, target, done != 0);
  return done;
}

BOOL WINAPI SetSecurityCall(HANDLE file, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
  if (const auto code = Failing(RecordedCall::kSecurity, file, {})) {
    Record(RecordedCall::kSecurity, file, {}, {}, false);
    return Refuse(*code, FALSE);
  }
  const BOOL done = SetKernelObjectSecurity(file, what, descriptor);
  Record(RecordedCall::kSecurity, file, {}, {}, done != 0);
  return done;
}

BOOL WINAPI WriteFileCall(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  if (const auto code = Failing(RecordedCall::kWrite, file, {})) {
    Record(RecordedCall::kWrite, file, {}, {}, false);
    return Refuse(*code, FALSE);
  }
  const BOOL done = WriteFile(file, bytes, size, written, overlapped);
  Record(RecordedCall::kWrite, file, {}, {}, done != 0);
  return done;
}

BOOL WINAPI FlushFileBuffersCall(HANDLE file) {
  if (const auto code = Failing(RecordedCall::kFlush, file, {})) {
    Record(RecordedCall::kFlush, file, {}, {}, false);
    return Refuse(*code, FALSE);
  }
  const BOOL done = FlushFileBuffers(file);
  Record(RecordedCall::kFlush, file, {}, {}, done != 0);
  return done;
}

BOOL WINAPI CloseHandleCall(HANDLE file) {
  // Recorded first: once closed, the handle's value may be given to another file at once.
  Record(RecordedCall::kClose, file, {}, {}, true);
  return CloseHandle(file);
}

// Reading a file's security goes straight to the system, so it is neither recorded nor made to
// fail.
const FileCalls kRecordingCalls{
    .createFile = CreateFileCall,
    .deleteFile = DeleteFileCall,
    .setFileInformationByHandle = SetFileInformationCall,
    .getFileSecurity = GetFileSecurityW,
    .setKernelObjectSecurity = SetSecurityCall,
    .writeFile = WriteFileCall,
    .flushFileBuffers = FlushFileBuffersCall,
    .closeHandle = CloseHandleCall,
};

}  // namespace

const char* KindName(RecordedCall::Kind kind) {
  switch (kind) {
    case RecordedCall::kCreate: return "create";
    case RecordedCall::kDelete: return "delete";
    case RecordedCall::kMark: return "mark for deletion";
    case RecordedCall::kUnmark: return "clear the mark";
    case RecordedCall::kAttributes: return "set attributes";
    case RecordedCall::kRename: return "rename";
    case RecordedCall::kOtherInformation: return "set other information";
    case RecordedCall::kSecurity: return "set security";
    case RecordedCall::kWrite: return "write";
    case RecordedCall::kFlush: return "flush";
    case RecordedCall::kClose: return "close";
  }
  return "?";
}

FileCallRecorder::FileCallRecorder() { active = new State; }

// Threads that use the table must have finished by now, as the lock they would take goes away with
// the State.
FileCallRecorder::~FileCallRecorder() {
  delete active;
  active = nullptr;
}

const FileCalls& FileCallRecorder::Calls() const { return kRecordingCalls; }

std::vector<RecordedCall> FileCallRecorder::Recorded() const {
  // The copy is made under the lock, so the caller's list stays as it is while other threads go on
  // recording.
  const std::lock_guard hold(active->lock);
  return active->calls;
}

std::string SaveOrderFaults(const std::vector<RecordedCall>& calls, const std::wstring& temporary,
                            const std::wstring& destination) {
  // The size of the list, which is no valid index, stands for "not found yet".
  std::size_t created = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].kind == RecordedCall::kCreate && calls[i].succeeded && calls[i].file == temporary) {
      if (created != calls.size()) return "it was created twice";
      created = i;
    }
  if (created == calls.size()) return "it was never created";
  const HANDLE handle = calls[created].handle;
  // Its calls, from its creation to its close: the handle's value may serve another file later.
  std::vector<std::size_t> own;
  for (std::size_t i = created + 1; i < calls.size(); ++i) {
    // The name is compared as well as the handle, because a handle value can be given to another
    // file once it is closed.
    if (calls[i].handle != handle || calls[i].file != temporary) continue;
    own.push_back(i);
    if (calls[i].kind == RecordedCall::kClose) break;
  }
  auto at = [&](std::size_t n) -> const RecordedCall& { return calls[own[n]]; };
  auto said = [&](std::size_t n) {
    return "call " + std::to_string(n + 1) + " on it (" + KindName(at(n).kind) + (at(n).succeeded ? "" : ", failed") +
           ")";
  };
  if (own.empty() || at(0).kind != RecordedCall::kMark || !at(0).succeeded)
    return own.empty() ? "nothing was done to it" : said(0) + " is not its mark for deletion";
  // Positions in `own`, where 0 is the mark checked above, so 0 can mean "none seen".
  std::size_t lastWrite = 0, flush = 0, rename = 0;
  for (std::size_t n = 1; n < own.size(); ++n) {
    const RecordedCall& call = at(n);
    if (call.kind == RecordedCall::kWrite) {
      if (rename) return said(n) + " writes after its rename";
      lastWrite = n;
    }
    // A failed flush does not count, and a later one replaces an earlier, so this ends as the last
    // that succeeded.
    if (call.kind == RecordedCall::kFlush && call.succeeded) flush = n;
    if (call.kind == RecordedCall::kRename && call.succeeded) {
      if (rename) return said(n) + " renames it again";
      rename = n;
    }
  }
  if (lastWrite == 0) return "it was never written";
  // With writes at 1 and 2 and a flush at 3 this passes; with the flush at 2 and a write at 3 it
  // does not. No flush at all leaves 0, which is below any write.
  if (flush < lastWrite) return "it was not flushed after its last write, " + said(lastWrite);
  if (rename == 0) return "it was never renamed";
  if (rename < flush) return "it was renamed (" + said(rename) + ") before its flush, " + said(flush);
  if (at(rename).target != destination)
    return "it was renamed to \"" + WideToUtf8(at(rename).target) + "\", not over its destination";
  // An index into the full list, not `own`, so a call on another file between the clearing and the
  // rename is a fault too.
  const std::size_t before = own[rename] - 1;
  if (calls[before].kind != RecordedCall::kUnmark || !calls[before].succeeded || calls[before].handle != handle)
    return "the call just before its rename is " + std::string(KindName(calls[before].kind)) + " on " +
           WideToUtf8(calls[before].file) + ", not the clearing of its mark";
  // Only the clearing right before the rename is allowed. For mark 0, write 1, flush 2, clear 3,
  // rename 4, close 5, the loop skips 3 and reports a clearing at 1, 2 or 4.
  for (std::size_t n = 1; n + 1 < own.size(); ++n)
    if (n != rename - 1 && at(n).kind == RecordedCall::kUnmark) return said(n) + " clears its mark early";
  if (rename + 1 >= own.size() || at(rename + 1).kind != RecordedCall::kClose)
    return "it was not closed right after its rename";
  return {};
}

// The pointer leads into `calls`, so it holds only while that vector lives and is not changed.
const RecordedCall* RenameOf(const std::vector<RecordedCall>& calls, const std::wstring& temporary) {
  for (const RecordedCall& call : calls)
    if (call.kind == RecordedCall::kRename && call.succeeded && call.file == temporary) return &call;
  return nullptr;
}

// Affects calls made from now on. Entries add up and stay until the recorder is destroyed.
void FileCallRecorder::Fail(RecordedCall::Kind kind, const std::wstring& nameEnd, DWORD code) {
  const std::lock_guard hold(active->lock);
  active->failures.push_back({kind, nameEnd, code});
}

}  // namespace halvex::test

// A file call table for the tests of saving on Windows: each entry forwards to the system's call and
// records it, with the file it was made on, or fails where a test says, so that a test can check
// the order in which a save's temporary file is created, marked, written, flushed and renamed, and
// what a failure of each call leaves.
#pragma once
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/FileCalls.h"

namespace halvex::test {

struct RecordedCall {
  enum Kind {
    kCreate,
    kDelete,
    kMark,
    kUnmark,
    kAttributes,
    kRename,
    kOtherInformation,
    kSecurity,
    kWrite,
    kFlush,
    kClose
  };
  Kind kind;
  HANDLE handle = nullptr;  // the file's handle; none for a call by name
  std::wstring file;        // the name the file was created with, or the name a call by name took
  std::wstring target;      // where a rename put it
  bool succeeded = false;
  std::int64_t saidSoFar = -1;  // how far standard output had been written when the call was made
};

// What a call's kind is called in a failing test's message.
const char* KindName(RecordedCall::Kind kind);
inline void PrintTo(RecordedCall::Kind kind, std::ostream* out) { *out << KindName(kind); }

// Puts itself behind the table that Calls() gives while it lives: one at a time in a process.
// Thread-safe, as lstconv flushes a group's files on threads of their own.
class FileCallRecorder {
 public:
  FileCallRecorder();
  ~FileCallRecorder();
  FileCallRecorder(const FileCallRecorder&) = delete;
  FileCallRecorder& operator=(const FileCallRecorder&) = delete;

  const FileCalls& Calls() const;
  std::vector<RecordedCall> Recorded() const;
  // Every call of `kind` on a file whose created name ends with `nameEnd` fails with `code` and
  // does nothing.
  void Fail(RecordedCall::Kind kind, const std::wstring& nameEnd, DWORD code);
};

// What is wrong with the life of the temporary file `temporary` (its full `\\?\` name) in `calls`,
// in words; empty when it was created marked for deletion before anything else was done to it,
// written, flushed after its last write, its mark cleared by the call just before its rename over
// `destination` through the same handle, and closed next.
std::string SaveOrderFaults(const std::vector<RecordedCall>& calls, const std::wstring& temporary,
                            const std::wstring& destination);

// The successful rename of the file created as `temporary`; none when there was none.
const RecordedCall* RenameOf(const std::vector<RecordedCall>& calls, const std::wstring& temporary);

}  // namespace halvex::test

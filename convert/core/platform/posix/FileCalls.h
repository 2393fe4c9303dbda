// The calls on which a saved file's durability rests on POSIX, through a table so that the tests
// can make each one fail, or record their order.
#pragma once
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace halvex {

// The system's calls, or a test's fakes. `syncFolder` is the fsync of a folder's descriptor, apart
// from a file's, so that a fake can fail the one and not the other. Spelled out rather than taken
// by decltype, which would keep the C library's noexcept and refuse a fake that lacks it.
struct FileCalls {
  int (*fsync)(int fd) = ::fsync;
  int (*fdatasync)(int fd) = ::fdatasync;
  int (*syncFolder)(int fd) = ::fsync;
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags) = ::linkat;
  int (*rename)(const char* from, const char* to) = ::rename;
};

}  // namespace halvex

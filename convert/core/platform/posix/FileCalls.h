// The calls on which a saved file's durability rests on POSIX, through a table so that the tests
// can make each one fail, or record their order.
#pragma once
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace halvex {

// The system's calls, or a test's fakes. `syncFolder` is the fsync of a folder's descriptor, apart
// from a file's, so that a fake can fail the one and not the other.
struct FileCalls {
  decltype(&::fsync) fsync = ::fsync;
  decltype(&::fdatasync) fdatasync = ::fdatasync;
  decltype(&::fsync) syncFolder = ::fsync;
  decltype(&::linkat) linkat = ::linkat;
  decltype(&::rename) rename = ::rename;
};

}  // namespace halvex

// The calls on which a saved file's durability rests on Windows, through a table so that the tests
// can make each one fail, or record their order.
#pragma once
#include <windows.h>

namespace halvex {

// The system's calls, or a test's fakes.
struct FileCalls {
  decltype(&::FlushFileBuffers) flushFileBuffers = ::FlushFileBuffers;
  decltype(&::MoveFileExW) moveFileEx = ::MoveFileExW;
};

}  // namespace halvex

// The calls on which a saved file's durability rests on Windows, through a table so that the tests
// can make each one fail, or record their order.
#pragma once
#include <windows.h>

namespace halvex {

// The system's calls, or a test's fakes: every call that the temporary file of a save goes through,
// from its creation to its rename over the destination and its close, and those that give it what
// the replaced file had of its own.
struct FileCalls {
  decltype(&::CreateFileW) createFile = ::CreateFileW;
  // What a killed save of the same destination left under the temporary name.
  decltype(&::DeleteFileW) deleteFile = ::DeleteFileW;
  // The mark for deletion (FileDispositionInfo) set and cleared, the kept attributes
  // (FileBasicInfo), and the rename over the destination (FileRenameInfo).
  decltype(&::SetFileInformationByHandle) setFileInformationByHandle = ::SetFileInformationByHandle;
  decltype(&::GetFileSecurityW) getFileSecurity = ::GetFileSecurityW;
  decltype(&::SetKernelObjectSecurity) setKernelObjectSecurity = ::SetKernelObjectSecurity;
  decltype(&::WriteFile) writeFile = ::WriteFile;
  decltype(&::FlushFileBuffers) flushFileBuffers = ::FlushFileBuffers;
  decltype(&::CloseHandle) closeHandle = ::CloseHandle;
};

}  // namespace halvex

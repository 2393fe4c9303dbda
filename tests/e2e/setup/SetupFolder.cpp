// MakeSetupFolder: the programs laid out as the product installs them, engine beside the setup tools.
#include "SetupFolder.h"

#include <windows.h>

#include "Paths.h"

namespace halvex::e2e {

SetupFolder MakeSetupFolder(const std::string& name) {
  SetupFolder folder;
  folder.dir = FreshFolder(name);
  folder.svcsetup = folder.dir + "\\svcsetup.exe";
  folder.legacysetup = folder.dir + "\\legacysetup.exe";
  folder.engine = folder.dir + "\\hxengine.exe";
  CopyFileOrThrow(WindowsPath(HALVEX_SVCSETUP_EXE), folder.svcsetup);
  CopyFileOrThrow(WindowsPath(HALVEX_LEGACYSETUP_EXE), folder.legacysetup);
  CopyFileOrThrow(WindowsPath(HALVEX_STANDIN_ENGINE_EXE), folder.engine);
  return folder;
}

std::string StandInWindowExe() { return WindowsPath(HALVEX_STANDIN_WINDOW_EXE); }

std::string FilesContaining(const std::string& dir, const std::string& secret) {
  std::string found;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (ReadFileBytes(dir + "\\" + entry.cFileName).find(secret) != std::string::npos)
      found += std::string(found.empty() ? "" : ", ") + entry.cFileName;
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return found;
}

}  // namespace halvex::e2e

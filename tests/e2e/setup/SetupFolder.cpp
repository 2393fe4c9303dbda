// MakeSetupFolder: the programs laid out as the product installs them, engine beside the setup tools.
#include "SetupFolder.h"

#include "FolderListing.h"
#include "HostPath.h"
#include "Paths.h"

namespace halvex::e2e {

// Builds the folder each setup test runs in and searches such folders for leaked text. FreshFolder
// must come first, as it empties the folder the three copies go into; a failure there or in a copy
// throws, so no partly filled folder is returned.
SetupFolder MakeSetupFolder(const std::string& name) {
  SetupFolder folder;
  folder.dir = FreshFolder(name);
  folder.svcsetup = folder.dir + "\\svcsetup.exe";
  folder.legacysetup = folder.dir + "\\legacysetup.exe";
  folder.engine = folder.dir + "\\hxengine.exe";
  CopyFileOrThrow(test::HostPath(HALVEX_SVCSETUP_EXE), folder.svcsetup);
  CopyFileOrThrow(test::HostPath(HALVEX_LEGACYSETUP_EXE), folder.legacysetup);
  CopyFileOrThrow(test::HostPath(HALVEX_STANDIN_ENGINE_EXE), folder.engine);
  return folder;
}

std::string StandInWindowExe() { return test::HostPath(HALVEX_STANDIN_WINDOW_EXE); }

std::string FilesContaining(const std::string& dir, const std::string& secret) {
  std::string found;
  // The search compares raw bytes, so it finds the text only in the encoding it is given in.
  for (const std::string& name : test::FileNamesIn(dir))
    if (ReadFileBytes(dir + "\\" + name).find(secret) != std::string::npos) found += (found.empty() ? "" : ", ") + name;
  return found;
}

}  // namespace halvex::e2e

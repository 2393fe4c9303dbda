// A folder with a blank in its path holding svcsetup.exe, legacysetup.exe and the stand-in engine.
#pragma once
#include <string>

namespace halvex::e2e {

struct SetupFolder {
  std::string dir;  // ends without a backslash
  std::string svcsetup;
  std::string legacysetup;
  std::string engine;  // hxengine.exe
};

// Fills the fresh folder C:\Halvex Tests\<name> with the built programs.
SetupFolder MakeSetupFolder(const std::string& name);

// Paths of the built stand-in windows program.
std::string StandInWindowExe();

// Every file in `dir` whose bytes contain `secret`, comma-separated.
std::string FilesContaining(const std::string& dir, const std::string& secret);

}  // namespace halvex::e2e

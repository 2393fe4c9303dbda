// ProgramDir: the executable's folder, always with a trailing backslash.
#include <gtest/gtest.h>

#include "ProgramDir.h"

using namespace halvex;

// The cut comes after the last backslash or colon. A drive without a folder gains a backslash, so
// "C:svcsetup.exe" gives "C:\", but a bare file name or an empty path gives an empty text, not a
// lone backslash.
TEST(ProgramDir, KeepsThePathUpToTheLastBackslashOrColon) {
  const struct {
    const char* path;
    const char* dir;
  } cases[] = {
      {"C:\\Program Files\\Halvex\\svcsetup.exe", "C:\\Program Files\\Halvex\\"},
      {"C:svcsetup.exe", "C:\\"},
      {"svcsetup.exe", ""},
      {"\\\\server\\share\\x.exe", "\\\\server\\share\\"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectoryWithBackslash(c.path), c.dir) << "path \"" << c.path << "\"";
}

#ifdef _WIN32
TEST(ProgramDir, NamesTheFolderOfTheRunningTestProgram) {
  const std::string dir = ProgramDir();
  // Ends the test on an empty folder, because back() on an empty string is undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_EQ(dir.find('/'), std::string::npos) << dir;
}
#endif

// A batch killed while its lists are put in place: each destination holds its old whole list or
// its new whole list, and no temporary file is left. The test program kills itself just before it
// replaces a chosen destination (SourceChanger.h): before the first, every temporary file of the
// group is written and synced but none is renamed; before a later one, the renames are midway.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "LstconvFixture.h"

using namespace halvex;
using namespace halvex::test;

namespace {

void SetKillAt(const std::string& value) {
#ifdef _WIN32
  _putenv_s("LSTCONV_CHANGE_SOURCE", value.c_str());
#else
  if (value.empty())
    unsetenv("LSTCONV_CHANGE_SOURCE");
  else
    setenv("LSTCONV_CHANGE_SOURCE", value.c_str(), 1);
#endif
}

}  // namespace

TEST_F(Lstconv, AKilledBatchLeavesEachListOldOrNewAndNoTemporaryFile) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  const std::vector<std::string> names = {"a.lst", "b.lst", "c.lst", "d.lst", "e.lst"};
  struct Point {
    std::string what;
    std::size_t killedAt;  // the index of the list whose replacing is never done
  };
  for (const Point& point : {Point{"every temporary file synced, none renamed", 0},
                             Point{"midway through the renames", 2}, Point{"before the last rename", 4}}) {
    SCOPED_TRACE(point.what);
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    std::vector<std::string> args = {"--out-dir", Path("out")};
    for (const std::string& name : names) {
      Write(name, v4);
      Write("out/" + name, "old list of " + name + "\r\n");
      args.push_back(Path(name));
    }
    SetKillAt("kill replace " + names[point.killedAt]);
    const ProgramResult r = RunProgram(HostPath(LSTCONV_HOOKED_EXE), args, dir_ + "/run");
    SetKillAt("");
    EXPECT_NE(r.exitCode, 0) << "the test program was not killed: " << r.err;

    const auto left = FileNamesIn(Path("out"));
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), std::set<std::string>(names.begin(), names.end()))
        << "a temporary file was left behind, or a list is missing";
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string bytes = ReadWholeFile(Path("out/" + names[i]));
      if (i < point.killedAt) {
        EXPECT_EQ(ConvertedLines(Path("out/" + names[i])).size(), 5u) << names[i] << " is not its whole new list";
      } else {
        EXPECT_EQ(bytes, "old list of " + names[i] + "\r\n") << names[i] << " was replaced after the kill";
      }
    }
  }
}

// lstconv compares files, never their names: a --out-dir destination already written in the run is
// not written again however it is spelled, a link among the results is never written through, and
// a source named twice is converted once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "LstconvFixture.h"
#include "LstconvPlatform.h"
#ifdef _WIN32
#include <windows.h>

#include "win32/WideText.h"
#endif

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;

namespace {

// The first field of the first line of the version 3 fixture's conversion, which the version 4
// fixture's does not have.
constexpr const char* kFromV3 = "\"Nightly documents\"";

}  // namespace

TEST_F(Lstconv, ASourceNamedTwiceIsConvertedOnce) {
  fs::copy_file(Fixture("sample-v4.lst"), Path("run/v4.lst"));
  fs::create_directories(Path("out"));
  const struct {
    std::vector<std::string> names;
    std::string again;  // the warning
  } cases[] = {
      {{"v4.lst", "./v4.lst"}, "lstconv: ./v4.lst: the same file as \"v4.lst\"; converted once\n"},
      {{"v4.lst", Path("run/v4.lst")},
       "lstconv: " + Path("run/v4.lst") + ": the same file as \"v4.lst\"; converted once\n"},
      {{"v4.lst", "v4.lst"}, "lstconv: v4.lst: the same file as \"v4.lst\"; converted once\n"},
  };
  for (const auto& c : cases) {
    fs::remove(Path("out/v4.lst"));
    std::vector<std::string> args = {"--quiet", "--out-dir", Path("out")};
    args.insert(args.end(), c.names.begin(), c.names.end());
    const auto r = RunInRun(args);
    EXPECT_EQ(r.exitCode, 0) << c.names[1] << ": " << r.err;
    EXPECT_EQ(r.err, c.again);
    EXPECT_EQ(r.out, "v4.lst: converted from 4.x into " + JoinPath(Path("out"), "v4.lst") + " (5 lines)\n");
    EXPECT_EQ(ConvertedLines(Path("out/v4.lst")).size(), 5u);
  }
}

#ifndef _WIN32
// Two names of one file in the folder of results: a hard link is the file itself, and a link
// points somewhere the user did not name, so it is refused, never written through.
TEST_F(Lstconv, LinksAmongTheResultsAreNotWrittenThrough) {
  fs::create_directories(Path("a"));
  fs::create_directories(Path("b"));
  fs::copy_file(Fixture("sample-v3.lst"), Path("a/x.lst"));
  fs::copy_file(Fixture("sample-v4.lst"), Path("b/y.lst"));
  Write("keep.lst", "KEEP\r\n");
  // out/y.lst as it stands: where a link points, else what the file holds.
  const auto Left = [&] {
    const std::string y = Path("out/y.lst");
    return fs::is_symlink(y) ? "-> " + fs::read_symlink(y).string() : ReadWholeFile(y);
  };
  const struct {
    const char* what;
    std::function<void()> make;  // out/y.lst, beside an empty folder out
    std::string refusal;
  } cases[] = {
      {"hard link",
       [&] {
         Write("out/x.lst", "OLD\r\n");
         fs::create_hard_link(Path("out/x.lst"), Path("out/y.lst"));
       },
       "\"" + Path("out/y.lst") + "\" was already written from \"" + Path("a/x.lst") + "\"; not replaced"},
      {"dangling symbolic link", [&] { fs::create_symlink("x.lst", Path("out/y.lst")); },
       "\"" + Path("out/y.lst") + "\" is a symbolic link; not written through"},
      {"symbolic link to another file", [&] { fs::create_symlink("../keep.lst", Path("out/y.lst")); },
       "\"" + Path("out/y.lst") + "\" is a symbolic link; not written through"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Path("out"));
    fs::create_directories(Path("out"));
    c.make();
    const std::string before = Left();
    const auto r = Run({"--quiet", "--out-dir", Path("out"), Path("a/x.lst"), Path("b/y.lst")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "lstconv: " + Path("b/y.lst") + ": " + c.refusal + "\n");
    EXPECT_EQ(ConvertedLines(Path("out/x.lst")).at(0).at(0), kFromV3) << "a's result was replaced";
    EXPECT_EQ(Left(), before) << "out/y.lst was changed";
  }
  EXPECT_EQ(ReadWholeFile(Path("keep.lst")), "KEEP\r\n");
}
#else
// Windows spells one file many ways: a trailing dot or space, which the system drops, the short
// 8.3 name, and the `\\?\` form. The second source's result must not replace the first's.
TEST_F(Lstconv, OneResultSpelledAnotherWayIsNotReplaced) {
  for (const char* folder : {"a", "b"}) fs::create_directories(Path(folder));
  fs::copy_file(Fixture("sample-v3.lst"), Path("a/longlistname.lst"));
  fs::copy_file(Fixture("sample-v4.lst"), Path("b/longlistname.lst"));
  wchar_t shortName[MAX_PATH];
  const DWORD n = GetShortPathNameW(win32::Utf8ToWide(Path("b\\longlistname.lst")).c_str(), shortName, MAX_PATH);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, static_cast<DWORD>(MAX_PATH));
  const std::string shortPath = win32::WideToUtf8(shortName);
  ASSERT_EQ(shortPath.find("longlistname"), std::string::npos) << shortPath;
  std::string literal = "\\\\?\\" + Path("b/longlistname.lst");
  for (char& c : literal)
    if (c == '/') c = '\\';
  const struct {
    const char* what;
    std::string second;
  } cases[] = {
      {"trailing dot", Path("b/longlistname.lst.")},
      {"trailing space", Path("b/longlistname.lst ")},
      {"short name", shortPath},
      {"\\\\?\\ form", literal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Path("out"));
    fs::create_directories(Path("out"));
    const auto r = Run({"--quiet", "--out-dir", Path("out"), Path("a/longlistname.lst"), c.second});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "lstconv: " + c.second + ": \"" + JoinPath(Path("out"), c.second) +
                         "\" was already written from \"" + Path("a/longlistname.lst") + "\"; not replaced\n");
    EXPECT_EQ(ConvertedLines(Path("out/longlistname.lst")).at(0).at(0), kFromV3) << "a's result was replaced";
    EXPECT_EQ(FileNamesIn(Path("out")), std::vector<std::string>{"longlistname.lst"});
  }
}

// A device is written straight into, as on Linux, and --strict refuses it as a stream. Wine has
// no console or serial port to write to: the other device names are a table in
// LstconvPlatformTest.
TEST_F(Lstconv, TheNulDeviceIsWrittenStraightInto) {
  for (const char* device : {"NUL", "nul.lst"}) {
    const auto r = RunInRun({"--quiet", Fixture("sample-v4.lst"), device});
    EXPECT_EQ(r.exitCode, 0) << device << ": " << r.err;
    EXPECT_EQ(r.out, Fixture("sample-v4.lst") + ": converted from 4.x into " + device + " (5 lines)\n");
    const auto strict = Run({"--strict", Fixture("sample-v4.lst"), device});
    EXPECT_EQ(strict.exitCode, 2) << device;
    EXPECT_NE(strict.err.find("--strict: cannot hold back what a stream (\"" + std::string(device) + "\""),
              std::string::npos)
        << strict.err;
  }
  EXPECT_EQ(FileNamesIn(Path("run")), (std::vector<std::string>{"child-err.txt", "child-out.txt"}))
      << "no file was made for a device";
}
#endif

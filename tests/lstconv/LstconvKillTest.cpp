// A batch killed while its lists are put in place: each destination holds its old whole list (or
// none, where it had none) or its new whole list, and no temporary file is left. The test program kills itself just
// before it replaces a chosen destination (LstconvKilledAtACheck.cpp): before the first, every temporary file of the
// group is written and synced but none is renamed; before a later one, the renames are midway.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "LstconvFixture.h"
#include "TaskList.h"

using namespace halvex;
using namespace halvex::test;

TEST_F(Lstconv, AKilledBatchLeavesEachListOldOrNewAndNoTemporaryFile) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  struct Point {
    std::string what;
    std::size_t lists;     // in the batch: past 256, a second group is converted while the first syncs
    std::size_t killedAt;  // the index of the list whose replacing is never done
  };
  for (const Point& point :
       {Point{"every temporary file synced, none renamed", 5, 0}, Point{"midway through the renames", 5, 2},
        Point{"before the last rename", 5, 4}, Point{"renaming the first group, the second converted", 300, 10},
        Point{"renaming the second group", 300, 270}}) {
    SCOPED_TRACE(point.what);
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    std::vector<std::string> names;
    std::set<std::string> expected;  // the names in out/ once killed
    std::vector<std::string> args = {"--out-dir", Path("out")};
    // Every other list has no old one: its list takes a new name rather than replacing a file.
    auto hasOld = [](std::size_t i) { return i % 2 == 0; };
    for (std::size_t i = 0; i < point.lists; ++i) {
      names.push_back("list" + std::to_string(1000 + i) + ".lst");
      Write(names.back(), v4);
      if (hasOld(i)) Write("out/" + names.back(), "old list of " + names.back() + "\r\n");
      if (hasOld(i) || i < point.killedAt) expected.insert(names.back());
      args.push_back(Path(names.back()));
    }
    SetChangeSource("kill replace " + names[point.killedAt]);
    const ProgramResult r = RunProgram(HostPath(LSTCONV_KILLED_EXE), args, dir_ + "/run");
    SetChangeSource("");
    EXPECT_NE(r.exitCode, 0) << "the test program was not killed: " << r.err;

    const auto left = FileNamesIn(Path("out"));
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), expected)
        << "a temporary file was left behind, a list is missing, or one was written after the kill; lstconv said:\n"
        << r.err;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i < point.killedAt) {
        EXPECT_EQ(ConvertedLines(Path("out/" + names[i])).size(), 5u) << names[i] << " is not its whole new list";
      } else if (hasOld(i)) {
        EXPECT_EQ(ReadWholeFile(Path("out/" + names[i])), "old list of " + names[i] + "\r\n")
            << names[i] << " was replaced after the kill";
      }
    }
  }
}

#ifndef _WIN32
// Without /proc every temporary file has a name from the start, the destination's own: two lists
// of a batch into one destination (one name from two folders) must not take each other's file.
// The first is converted, the second refused, and neither's temporary file is left.
TEST_F(Lstconv, TwoListsIntoOneDestinationWithoutProcKeepTheirOwnFiles) {
  if (std::system("unshare -m --propagation private sh -c 'umount -l /proc' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace of our own here to run without /proc";
  const std::vector<std::string> lines = SplitListText(ReadWholeFile(Fixture("sample-v4.lst")));
  std::filesystem::create_directories(Path("a"));
  std::filesystem::create_directories(Path("b"));
  std::filesystem::create_directories(Path("out"));
  Write("a/x.lst", lines[0] + "\r\n" + lines[1] + "\r\n");
  Write("b/x.lst", lines[0] + "\r\n");
  const std::string command = "cd '" + dir_ +
                              "' && unshare -m --propagation private sh -c 'umount -l /proc && exec \"$0\" \"$@\"' '" +
                              LSTCONV_EXE + "' --quiet --out-dir out a/x.lst b/x.lst >run/out.txt 2>run/err.txt";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << ReadWholeFile(Path("run/err.txt"));
  EXPECT_EQ(ConvertedLines(Path("out/x.lst")).size(), 2u) << "out/x.lst is not a/x.lst's conversion";
  EXPECT_NE(ReadWholeFile(Path("run/err.txt")).find("b/x.lst: \"out/x.lst\" was already written from \"a/x.lst\""),
            std::string::npos)
      << ReadWholeFile(Path("run/err.txt"));
  EXPECT_EQ(FileNamesIn(Path("out")), std::vector<std::string>{"x.lst"}) << "a temporary file was left";
}

// Without /proc (a chroot, a minimal container) every temporary file has a name from the start, and
// a batch holds one for each list of its group as well as the report's: an interrupting signal must
// remove them all. The last list comes through a FIFO that the test holds open, so the signal
// arrives while the lists before it wait in the group.
TEST_F(Lstconv, AnInterruptedBatchWithoutProcLeavesNoNamedTemporaryFile) {
  if (std::system("unshare -m --propagation private sh -c 'umount -l /proc' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace of our own here to run without /proc";
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  const std::vector<std::string> waiting = {"a.lst", "b.lst", "c.lst"};
  std::filesystem::create_directories(Path("out"));
  for (const std::string& name : waiting) {
    Write(name, v4);
    Write("out/" + name, "old\r\n");
  }
  Write("report.csv", "OLD REPORT\n");
  const std::string fifo = Path("z.lst");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int feed = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // never ends while held
  ASSERT_GE(feed, 0);
  const std::string exe = LSTCONV_EXE;
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    ::signal(SIGTERM, SIG_DFL);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    execl("/usr/bin/unshare", "unshare", "-m", "--propagation", "private", "sh", "-c",
          "umount -l /proc && exec \"$0\" \"$@\"", exe.c_str(), "--report", "report.csv", "--out-dir", "out", "a.lst",
          "b.lst", "c.lst", "z.lst", nullptr);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // Three lists waiting and the fourth being written: four named temporary files in out/.
  auto temporaries = [&] {
    std::size_t n = 0;
    for (const std::string& name : FileNamesIn(Path("out"))) n += name.rfind(".lstconv-", 0) == 0;
    return n;
  };
  const std::string line = SplitListText(v4).at(0) + "\r\n";
  int status = 0;
  bool ended = false;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       temporaries() < 4 && std::chrono::steady_clock::now() < deadline;) {
    if ((ended = waitpid(child, &status, WNOHANG) == child)) break;
    (void)!write(feed, line.data(), line.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const bool ready = !ended && temporaries() >= 4;
  kill(child, SIGTERM);
  if (!ended) waitpid(child, &status, 0);
  close(feed);
  ASSERT_TRUE(ready) << "lstconv " << (ended ? "ended" : "did not show its four temporary files") << " in time";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
  const auto left = FileNamesIn(Path("out"));
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), std::set<std::string>(waiting.begin(), waiting.end()))
      << "a named temporary file was left behind";
  for (const std::string& name : waiting) EXPECT_EQ(ReadWholeFile(Path("out/" + name)), "old\r\n") << name;
  EXPECT_EQ(ReadWholeFile(Path("report.csv")), "OLD REPORT\n");
}
#endif

// A leftover of a killed save, under the one temporary name of its destination, is cleared by the
// next run that writes that destination, whether it replaces an old list or makes a new one.
TEST_F(Lstconv, TheNextRunClearsTheTemporaryFileAKillLeft) {
#ifdef _WIN32
  const std::string suffix = ".tmp";
#else
  const std::string suffix;
#endif
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  std::filesystem::create_directories(Path("out"));
  for (const char* name : {"a.lst", "b.lst"}) {
    Write(name, v4);
    Write(std::string("out/.lstconv-") + name + suffix, "a complete list that a kill left\r\n");
  }
  Write("out/a.lst", "old\r\n");
  const ProgramResult r = Run({"--quiet", "--out-dir", Path("out"), Path("a.lst"), Path("b.lst")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto left = FileNamesIn(Path("out"));
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), (std::set<std::string>{"a.lst", "b.lst"}))
      << "a leftover temporary file was not cleared";
  for (const char* name : {"a.lst", "b.lst"}) EXPECT_EQ(ConvertedLines(Path(std::string("out/") + name)).size(), 5u);
}

#ifndef _WIN32
namespace {

// The names of out/ whose lists were replaced by a conversion, and the number of "converted"
// lines for each source: after a SIGTERM they must be the same lists.
std::set<std::string> ConvertedNamesIn(const std::string& folder) {
  std::set<std::string> converted;
  for (const std::string& name : FileNamesIn(folder))
    if (ReadWholeFile(folder + "/" + name).rfind("old", 0) != 0) converted.insert(name);
  return converted;
}

std::set<std::string> NamesSaidConverted(const std::string& out) {
  std::set<std::string> said;
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = out.substr(at, end - at);
    const std::size_t colon = line.find(": converted from ");
    if (colon == std::string::npos) continue;
    said.insert(std::filesystem::path(line.substr(0, colon)).filename().string());
  }
  return said;
}

}  // namespace

// A SIGTERM while a group is put in place ends the run once the group is in place, its folder
// synced and every list of it said converted: a script that reads the lines misses none, and the
// next group is not touched.
TEST_F(Lstconv, ASigtermWhileAGroupIsPutInPlaceLeavesALineForEveryListInPlace) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  for (const auto& [what, at, inPlace] :
       {std::tuple<const char*, std::size_t, std::size_t>{"in the first group", 10, 256},
        {"in the second group", 270, 300}}) {
    SCOPED_TRACE(what);
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    std::vector<std::string> args = {"--quiet", "--out-dir", Path("out")};
    for (std::size_t i = 0; i < 300; ++i) {
      const std::string name = "list" + std::to_string(1000 + i) + ".lst";
      Write(name, v4);
      Write("out/" + name, "old\r\n");
      args.push_back(name);
    }
    SetChangeSource("term replace list" + std::to_string(1000 + at) + ".lst");
    const ProgramResult r = RunProgram(HostPath(LSTCONV_KILLED_EXE), args, dir_ + "/run", kChildTimeout, dir_);
    SetChangeSource("");
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
    const std::set<std::string> converted = ConvertedNamesIn(Path("out"));
    EXPECT_EQ(converted.size(), inPlace) << "the group was cut in two, or the next one was touched";
    EXPECT_EQ(NamesSaidConverted(r.out), converted) << "the lists said converted are not the lists in place";
  }
}

// A batch fits the limit of open files: the soft limit is raised toward the hard one, and where the
// hard one is low too, the groups shrink.
TEST_F(Lstconv, ABatchFitsALowLimitOfOpenFiles) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  std::string names;
  for (std::size_t i = 0; i < 1000; ++i) {
    const std::string name = "list" + std::to_string(1000 + i) + ".lst";
    Write(name, v4);
    names += " " + name;
  }
  for (const char* limit : {"-Sn 64", "-n 64"}) {
    SCOPED_TRACE(std::string("ulimit ") + limit);
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    const std::string command = "cd '" + dir_ + "' && ulimit " + limit + " && '" + LSTCONV_EXE +
                                "' --quiet --out-dir out" + names + " >run/out.txt 2>run/err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(Path("run/err.txt"));
    EXPECT_EQ(ConvertedNamesIn(Path("out")).size(), 1000u) << ReadWholeFile(Path("run/err.txt"));
    EXPECT_EQ(NamesSaidConverted(ReadWholeFile(Path("run/out.txt"))).size(), 1000u);
  }
}

// SIGKILL at random moments of a batch over existing destinations: each destination holds its
// whole old list or its whole new one, and the run after it, of the same batch, leaves no
// temporary file. HALVEX_RANDOM_KILLS sets how many kills (10 unless given).
TEST_F(Lstconv, RandomKillsOfABatchLeaveEveryListWholeAndTheNextRunClearsWhatTheyLeft) {
  const char* asked = std::getenv("HALVEX_RANDOM_KILLS");
  const int kills = asked ? std::atoi(asked) : 10;
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 2000; ++i) {
    names.push_back("list" + std::to_string(1000 + i) + ".lst");
    Write(names.back(), v4);
  }
  std::vector<const char*> argv = {LSTCONV_EXE, "--quiet", "--out-dir", "out"};
  for (const std::string& name : names) argv.push_back(name.c_str());
  argv.push_back(nullptr);
  auto start = [&] {
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      execv(LSTCONV_EXE, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    return child;
  };
  // How long a whole run takes here, to kill within it.
  std::filesystem::create_directories(Path("out"));
  for (const std::string& name : names) Write("out/" + name, "old\r\n");
  const auto began = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(start(), &status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the batch did not convert whole: " << status;
  std::srand(static_cast<unsigned>(began.time_since_epoch().count()));
  for (int k = 0; k < kills; ++k) {
    for (const std::string& name : names) Write("out/" + name, "old\r\n");
    const auto delay = std::chrono::microseconds(std::rand() % std::max<long long>(1, whole.count()));
    SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after the start");
    const pid_t child = start();
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    std::size_t leftovers = 0, torn = 0;
    for (const std::string& name : FileNamesIn(Path("out"))) {
      if (name.rfind(".lstconv-", 0) == 0) {
        ++leftovers;
        continue;
      }
      const std::string bytes = ReadWholeFile(Path("out/" + name));
      if (bytes != "old\r\n" && ReadConvertedList(bytes, kDefaultFieldKey).lines.size() != 5) ++torn;
    }
    EXPECT_EQ(torn, 0u) << "destinations neither their whole old list nor their whole new one";
    EXPECT_EQ(FileNamesIn(Path("out")).size() - leftovers, names.size()) << "a destination is missing";
    // At most one leftover, under the name of the destination being renamed.
    EXPECT_LE(leftovers, 1u);
    waitpid(start(), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto after = FileNamesIn(Path("out"));
    EXPECT_EQ(after.size(), names.size()) << "the next run left a temporary file behind";
  }
}
#endif

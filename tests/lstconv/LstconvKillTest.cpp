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

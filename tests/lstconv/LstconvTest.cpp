// lstconv end to end: the fixture lists converted and checked item by item, the refusals, the
// exit codes, and the promise that a failure leaves the destination as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "CommaText.h"
#include "LstconvFixture.h"
#include "LstconvPlatform.h"
#include "TaskList.h"

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;

TEST_F(Lstconv, Version3SampleItemByItem) {
  const auto r = Run({Fixture("sample-v3.lst"), Path("out.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string after = "38352.8958333333", odd = "38354.875";
  ExpectFirst17(ConvertedLines(Path("out.lst")),
                {
                    {"\"Nightly documents\"", "C:\\Users\\Documents", "D:\\Backup\\Documents", "Daily", "FALSE", "TRUE",
                     "FALSE", "TRUE", "TRUE", "TRUE", "*.doc;*.xls", after, "255", "44", "16", "", ""},
                    // empty date, time and numbers keep the line before's
                    {"\"Weekly photos\"", "E:\\Photos", "F:\\Photos", "Weekly", "TRUE", "FALSE", "TRUE", "FALSE",
                     "FALSE", "FALSE", "*.jpg", after, "255", "44", "16", "", ""},
                    // unreadable numbers and time take their defaults; "Manually" is no version 3 word
                    {"\"Odd values\"", "C:\\Odd", "G:\\Odd", "Once", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE",
                     "", odd, "1", "112", "1140", "", ""},
                    // one separator: field 2 is empty and the rest falls into the four-character drops
                    {"\"Short\"", "", "", "Once", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE", "", odd, "1",
                     "112", "1140", "", ""},
                    // an empty plain line changes nothing
                    {"\"Short\"", "", "", "Once", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE", "", odd, "1",
                     "112", "1140", "", ""},
                });
}

TEST_F(Lstconv, Version4SampleItemByItem) {
  const auto r = Run({Fixture("sample-v4.lst"), Path("out.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Items tail = {"*.doc", "38353.5", "3", "1", "4294967295", "keep 5", "note"};
  auto with = [&](Items head, const Items& rest) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
  };
  ExpectFirst17(
      ConvertedLines(Path("out.lst")),
      {
          with({"\"C:\\Data\"", "Daily documents", "D:\\Backup", "Daily", "TRUE", "FALSE", "TRUE", "FALSE", "TRUE",
                "FALSE"},
               tail),
          // ten items: fields 11 to 17 from the line before
          with({"\"C:\\Program Files\\App\"", "Weekly", "E:\\Target", "Weekly", "FALSE", "TRUE", "FALSE", "TRUE",
                "FALSE", "TRUE"},
               tail),
          // "38353,5" is no number where the separator is ".": the reading stops at field 12
          with({"\"D:\\Photos\"", "Photos", "F:\\", "Monthly", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "*.jpg"},
               Items(tail.begin() + 1, tail.end())),
          // an empty line repeats the line before
          with({"\"D:\\Photos\"", "Photos", "F:\\", "Monthly", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "*.jpg"},
               Items(tail.begin() + 1, tail.end())),
          {"\"\"", "x", "G:\\", "Once", "FALSE", "FALSE", "TRUE", "FALSE", "FALSE", "TRUE", "", "1000", "255", "44",
           "2147483647", "", ""},
      });
  EXPECT_NE(r.out.find("converted from 4.x"), std::string::npos) << r.out;
}

TEST_F(Lstconv, LocaleAndKeyOptions) {
  auto r = Run({"--decimal-separator", ",", "--field-key", "other key", Fixture("sample-v4.lst"), Path("out.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = ConvertedLines(Path("out.lst"), "other key");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Items(lines[0].begin() + 11, lines[0].begin() + 17), (Items{"0", "0", "0", "0", "", ""}))
      << "\"38353.5\" is no number where the separator is \",\"";
  EXPECT_EQ(lines[2][11], "38353,5");
  EXPECT_NE(ReadWholeFile(Path("out.lst")).find(",\"38353,5\","), std::string::npos) << "a comma separator is quoted";

  r = Run({"--list-key", "not the key", Fixture("sample-v3.lst"), Path("out3.lst")});
  EXPECT_EQ(r.exitCode, 1) << "under another key a version 3 list is of unknown format";
  EXPECT_FALSE(fs::exists(Path("out3.lst")));
}

TEST_F(Lstconv, DetectNamesEveryVersion) {
  Write("empty.lst", "");
  Write("odd.lst", "a,b,c\r\n");
  ASSERT_EQ(Run({Fixture("sample-v4.lst"), Path("v5.lst")}).exitCode, 0);
  const auto r = Run({"--detect", Fixture("sample-v3.lst"), Fixture("sample-v4.lst"), Path("v5.lst"), Path("empty.lst"),
                      Path("odd.lst")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, Fixture("sample-v3.lst") + ": 3.x\n" + Fixture("sample-v4.lst") + ": 4.x\n" + Path("v5.lst") +
                       ": 5.x\n" + Path("empty.lst") + ": 5.x\n" + Path("odd.lst") + ": unknown\n");

  const auto missing = Run({"--detect", Path("missing.lst")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.rfind("lstconv: " + Path("missing.lst") + ": Cannot open file \"", 0), 0u) << missing.err;
}

TEST_F(Lstconv, RefusesVersion5AndUnknownLists) {
  ASSERT_EQ(Run({Fixture("sample-v4.lst"), Path("v5.lst")}).exitCode, 0);
  Write("empty.lst", "");
  Write("odd.lst", "a,b,c\r\n");
  // The first line decides for the whole list, however convertible the lines after it are.
  Write("odd-then-v4.lst", "just,three,items\r\n" + ReadWholeFile(Fixture("sample-v4.lst")));
  Write("bom-v3.lst", "\xEF\xBB\xBF" + ReadWholeFile(Fixture("sample-v3.lst")));
  Write("v5-then-v4.lst", ReadWholeFile(Path("v5.lst")) + ReadWholeFile(Fixture("sample-v4.lst")));
  const struct {
    std::string file;
    int exitCode;
    std::string message;
    std::string detected;
  } cases[] = {
      {Path("v5.lst"), 3, "File is version 5. Nothing to do", "5.x"},
      {Path("empty.lst"), 3, "File is version 5. Nothing to do", "5.x"},
      {Path("odd.lst"), 1, "Unknown file format. File cannot be converted", "unknown"},
      {Path("odd-then-v4.lst"), 1, "Unknown file format. File cannot be converted", "unknown"},
      {Path("bom-v3.lst"), 1, "Unknown file format. File cannot be converted", "unknown"},
      {Path("v5-then-v4.lst"), 3, "File is version 5. Nothing to do", "5.x"},
  };
  for (const auto& c : cases) {
    const auto r = Run({c.file, Path("dest.lst")});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.file;
    EXPECT_EQ(r.err, "lstconv: " + c.file + ": " + c.message + "\n");
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_FALSE(fs::exists(Path("dest.lst"))) << c.file << ": a refused list writes nothing";
    fs::remove(Path("dest.lst"));
    EXPECT_EQ(Run({"--detect", c.file}).out, c.file + ": " + c.detected + "\n") << "--detect and the conversion agree";
  }
}

TEST_F(Lstconv, AnUnreadableDateStopsTheFileAndLeavesTheDestination) {
  Write("dest.lst", "OLD\r\n");
  const auto before = Files();
  const auto r = Run({Fixture("bad-date-v3.lst"), Path("dest.lst")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "lstconv: " + Fixture("bad-date-v3.lst") +
                       ": line 2: Could not convert variant of type (String) into type (Date)\n");
  EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "OLD\r\n") << "the destination must be untouched";
  EXPECT_EQ(Files(), before) << "no temporary file may stay behind";
}

TEST_F(Lstconv, DestinationEqualToTheSource) {
  fs::copy_file(Fixture("sample-v4.lst"), Path("list.lst"));
  auto r = Run({Path("list.lst"), Path("list.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ConvertedLines(Path("list.lst")).size(), 5u);
  EXPECT_EQ(Files(), std::set<std::string>{"list.lst"});

  fs::copy_file(Fixture("bad-date-v3.lst"), Path("bad.lst"));
  const std::string original = ReadWholeFile(Path("bad.lst"));
  r = Run({Path("bad.lst"), Path("bad.lst")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(ReadWholeFile(Path("bad.lst")), original) << "a failed conversion in place must leave the source as it was";
  EXPECT_EQ(Files(), (std::set<std::string>{"bad.lst", "list.lst"}));
}

TEST_F(Lstconv, ManyFilesIntoAFolder) {
  fs::create_directories(Path("out"));
  auto r = Run({"--out-dir", Path("out"), Fixture("sample-v3.lst"), Fixture("sample-v4.lst")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ConvertedLines(Path("out/sample-v3.lst")).size(), 5u);
  EXPECT_EQ(ConvertedLines(Path("out/sample-v4.lst")).size(), 5u);

  // A refusal and a failure: every other file is still converted, and the worst result decides.
  fs::copy_file(Path("out/sample-v3.lst"), Path("v5.lst"));
  r = Run({"--out-dir", Path("out"), Path("v5.lst"), Fixture("sample-v4.lst")});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  r = Run({"--out-dir", Path("out"), Fixture("bad-date-v3.lst"), Path("v5.lst"), Fixture("sample-v3.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("File is version 5. Nothing to do"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2: Could not convert"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("out/bad-date-v3.lst")));

  // Two sources of one name: the first result stays, the second is refused.
  fs::create_directories(Path("other"));
  fs::copy_file(Fixture("sample-v4.lst"), Path("other/sample-v3.lst"));
  r = Run({"--out-dir", Path("out"), Fixture("sample-v3.lst"), Path("other/sample-v3.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("lstconv: " + Path("other/sample-v3.lst") + ": \"" + JoinPath(Path("out"), "sample-v3.lst") +
                       "\" was already written from \"" + Fixture("sample-v3.lst") + "\"; not replaced"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ConvertedLines(Path("out/sample-v3.lst")).at(0).at(0), "\"Nightly documents\"")
      << "the version 3 result was replaced by the version 4 list of the same name";

  // A destination that is a later source: that source is not lost before it is read. Nor is a
  // list that is its own destination converted in place: --out-dir is for copies.
  fs::copy_file(Fixture("sample-v4.lst"), Path("a.lst"));
  fs::copy_file(Fixture("sample-v3.lst"), Path("other/a.lst"));
  r = Run({"--out-dir", Path("other"), Path("a.lst"), Path("other/a.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("\"; not replaced"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("is this list itself; not converted"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(Path("other/a.lst")), ReadWholeFile(Fixture("sample-v3.lst")))
      << "the version 3 source was replaced";
}

TEST_F(Lstconv, ADashDestinationIsStandardOutput) {
  const auto r = Run({Fixture("sample-v4.lst"), "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("\"\"\"C:\\Data\"\"\",", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
  EXPECT_NE(r.err.find("converted from 4.x into - (5 lines)"), std::string::npos) << r.err;
}

#ifndef _WIN32
namespace {

// How many files in `folder` other than `except` process `pid` holds open: its temporary files.
int OtherFilesHeldIn(pid_t pid, const std::string& folder, const std::string& except) {
  std::error_code ignored;
  int held = 0;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    const std::string target = fs::read_symlink(fd.path(), ignored).string();
    held += target.rfind(folder, 0) == 0 && target != except;
  }
  return held;
}

// Waits for `pid` to end, up to `deadline`; kills it when it overstays. The status, or none.
std::optional<int> WaitForChild(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

}  // namespace

// Every catchable signal that ends a process, in the middle of a list: exit 128+n, the destination
// and the old report as they were, and no temporary file left; also where there is no /proc (a
// chroot, a minimal container), so that the temporary files have names from the start. The list
// comes through a FIFO that the test holds open, so lstconv cannot reach its end before the signal,
// however late the test looks.
TEST_F(Lstconv, AnInterruptedRunLeavesNothingBehind) {
  const std::string line = SplitListText(ReadWholeFile(Fixture("sample-v4.lst"))).at(0);
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += line + "\r\n";  // several of the writing thread's batches
  Write("dest.lst", "OLD\r\n");
  Write("report.csv", "OLD REPORT\n");
  const std::string list = Path("list.lst");
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0) << list << ": " << std::generic_category().message(errno);
  const std::string folder = fs::canonical(dir_).string() + "/";
  const std::string exe = LSTCONV_EXE;
  // Generous for a loaded machine: waiting costs nothing when lstconv is quick.
  constexpr auto kDeadline = std::chrono::seconds(120);
  // Without /proc only where this test may make a mount namespace of its own (as root).
  const bool withoutProc = std::system("unshare -m --propagation private sh -c 'umount -l /proc' >/dev/null 2>&1") == 0;
  for (const bool proc : {true, false}) {
    if (!proc && !withoutProc) {
      std::cout << "[  NOTE    ] not run without /proc: no mount namespace of our own here\n";
      continue;
    }
    for (const int signal :
         {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF}) {
      SCOPED_TRACE(std::string(proc ? "" : "without /proc, ") + "signal " + std::to_string(signal));
      // Opened for reading too, so the open never waits for lstconv and the list never ends.
      const int fifo = open(list.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fifo, 0) << std::generic_category().message(errno);
      const pid_t child = fork();
      if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // Whatever started the tests may ignore some of them, which lstconv would then keep ignoring.
        ::signal(signal, SIG_DFL);
        const char* args[] = {exe.c_str(), "--report", "report.csv", "list.lst", "dest.lst", nullptr};
        if (chdir(dir_.c_str()) != 0) _exit(126);
        if (proc) {
          execv(exe.c_str(), const_cast<char**>(args));
        } else {
          execl("/usr/bin/unshare", "unshare", "-m", "--propagation", "private", "sh", "-c",
                "umount -l /proc && exec \"$0\" \"$@\"", args[0], args[1], args[2], args[3], args[4], nullptr);
        }
        _exit(127);
      }
      ASSERT_GT(child, 0);
      // Interrupted once it has taken in every line but what the FIFO holds, with both temporary
      // files, the report's and the list's, open beside them.
      std::size_t sent = 0;
      int writing = 0;
      bool ended = false;
      int status = 0;
      for (const auto deadline = std::chrono::steady_clock::now() + kDeadline;
           !(writing >= 2 && sent == lines.size()) && std::chrono::steady_clock::now() < deadline;) {
        if ((ended = waitpid(child, &status, WNOHANG) == child)) break;
        const ssize_t n = write(fifo, lines.data() + sent, lines.size() - sent);
        if (n > 0) sent += static_cast<std::size_t>(n);
        writing = OtherFilesHeldIn(child, folder, list);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const bool ready = !ended && writing >= 2 && sent == lines.size();
      if (!ready) {
        if (!ended) WaitForChild(child, std::chrono::steady_clock::now());  // ends it
        close(fifo);
      }
      ASSERT_FALSE(ended) << "lstconv ended (status " << status << ") while its list was still coming";
      ASSERT_TRUE(ready) << "within " << kDeadline.count() << " s lstconv took " << sent << " of " << lines.size()
                         << " bytes and opened " << writing << " of its 2 temporary files";
      kill(child, signal);
      const std::optional<int> result = WaitForChild(child, std::chrono::steady_clock::now() + kDeadline);
      close(fifo);
      ASSERT_TRUE(result) << "lstconv did not end within " << kDeadline.count() << " s of the signal";
      EXPECT_TRUE(WIFEXITED(*result) && WEXITSTATUS(*result) == 128 + signal) << "status " << *result;
      EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "OLD\r\n");
      EXPECT_EQ(ReadWholeFile(Path("report.csv")), "OLD REPORT\n");
      EXPECT_EQ(Files(), (std::set<std::string>{"dest.lst", "report.csv"})) << "no temporary file";
    }
  }
}
#endif

TEST_F(Lstconv, UsageHelpAndVersion) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string inOut, inErr;
  } cases[] = {
      {{}, 2, "", "expected SOURCE and DEST"},
      {{"only-one"}, 2, "", "expected SOURCE and DEST"},
      {{"--frobnicate", "a", "b"}, 2, "", "unknown option"},
      {{"--decimal-separator", "ab", "a", "b"}, 2, "", "exactly one character"},
      {{"--field-key", "", "a", "b"}, 2, "", "must not be empty"},
      {{"--", "-h", "out.lst"}, 1, "", "-h: Cannot open file"},
      {{"--detect"}, 2, "", "--detect: needs"},
      {{"--out-dir"}, 2, "", "needs a value"},
      {{"--quiet=no", "a.lst", "b.lst"}, 2, "", "--quiet: takes no value"},
      {{"--help"}, 0, "Usage: lstconv", ""},
      {{"--version"}, 0, "lstconv ", ""},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    const std::string what = c.args.empty() ? "no arguments" : c.args[0];
    EXPECT_EQ(r.exitCode, c.exitCode) << what;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << what << ": stdout " << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << what << ": stderr " << r.err;
  }
}

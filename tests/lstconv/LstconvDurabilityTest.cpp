// What lstconv does when a call that makes a list durable fails (a disk that fails its cache flush,
// a folder that cannot be synced, a link or a rename refused): the list is not said converted, the
// error names it and the reason, its old destination stays whole and no temporary file is left.
// The calls fail through the file layer's table, as the system would fail them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "LstconvFixture.h"
#include "TaskList.h"
#include "platform/posix/FileCalls.h"

using namespace halvex;
using namespace halvex::test;

namespace {

// The entry of the table that fails, and at which of its calls (1 the first; 0 every one).
enum class Entry { kNone, kFsync, kFdatasync, kSyncFolder, kLinkat, kRename };
std::atomic<Entry> failingEntry{Entry::kNone};
std::atomic<int> failingAt{0};
std::atomic<int> callsMade{0};  // of the failing entry

bool Fails(Entry entry) {
  if (entry != failingEntry.load()) return false;
  const int call = ++callsMade;
  if (failingAt.load() != 0 && call != failingAt.load()) return false;
  errno = EIO;
  return true;
}

const FileCalls kFailingCalls{
    .fsync = [](int fd) { return Fails(Entry::kFsync) ? -1 : ::fsync(fd); },
    .fdatasync = [](int fd) { return Fails(Entry::kFdatasync) ? -1 : ::fdatasync(fd); },
    .syncFolder = [](int fd) { return Fails(Entry::kSyncFolder) ? -1 : ::fsync(fd); },
    .linkat = [](int fromFolder, const char* from, int toFolder, const char* to,
                 int flags) { return Fails(Entry::kLinkat) ? -1 : ::linkat(fromFolder, from, toFolder, to, flags); },
    .rename = [](const char* from, const char* to) { return Fails(Entry::kRename) ? -1 : ::rename(from, to); },
};

class LstconvDurability : public Lstconv {
 protected:
  void TearDown() override { failingEntry = Entry::kNone; }

  ProgramResult RunFailing(Entry entry, int at, const std::vector<std::string>& args) {
    failingEntry = entry;
    failingAt = at;
    callsMade = 0;
    ProgramResult r = RunInProcess(args, nullptr, kFailingCalls);
    failingEntry = Entry::kNone;
    return r;
  }
};

const std::string kOld = "old list\r\n";
const std::string kIoError = std::strerror(EIO);

}  // namespace

// a.lst and c.lst replace old lists, b.lst takes a new name: an old list is replaced through a
// link to its temporary name and a rename, a new one with one link.
TEST_F(LstconvDurability, AFailedDurabilityCallLeavesTheOldListAndSaysNothingConverted) {
  struct Case {
    const char* what;
    Entry entry;
    int at;
    std::vector<std::string> failed;  // the lists not converted, each named with the reason
    const char* message;              // what each of them is told
  };
  for (const Case& c : {
           Case{"every fsync fails", Entry::kFsync, 0, {"a", "b", "c"}, "Stream write error while writing"},
           Case{"the link of a.lst to its temporary name fails", Entry::kLinkat, 1, {"a"}, "Cannot create file"},
           Case{"the link of b.lst to its new name fails", Entry::kLinkat, 2, {"b"}, "Cannot create file"},
           Case{"the rename of c.lst fails", Entry::kRename, 2, {"c"}, "Cannot create file"},
       }) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
    for (const char* name : {"a", "b", "c"}) Write(std::string(name) + ".lst", v4);
    Write("out/a.lst", kOld);
    Write("out/c.lst", kOld);
    const ProgramResult r = RunFailing(c.entry, c.at, {"--quiet", "--out-dir", Path("out"), Path("a.lst"),
                                                       Path("b.lst"), Path("c.lst")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    for (const char* name : {"a", "b", "c"}) {
      const std::string list = std::string(name) + ".lst";
      const bool failed = std::find(c.failed.begin(), c.failed.end(), name) != c.failed.end();
      const bool said = r.out.find(Path(list) + ": converted from 4.x") != std::string::npos;
      if (!failed) {
        EXPECT_TRUE(said) << list << " was converted but not said so: " << r.out;
        EXPECT_EQ(ConvertedLines(Path("out/" + list)).size(), 5u) << list << " is not its whole new list";
        continue;
      }
      EXPECT_FALSE(said) << list << " is said converted though its " << c.what;
      EXPECT_NE(r.err.find("lstconv: " + Path(list) + ": " + c.message), std::string::npos)
          << list << " is not named with \"" << c.message << "\": " << r.err;
      if (std::string(name) == "b")
        EXPECT_FALSE(std::filesystem::exists(Path("out/b.lst"))) << "b.lst had no old list, and has one now";
      else
        EXPECT_EQ(ReadWholeFile(Path("out/" + list)), kOld) << list << "'s old list was not kept whole";
    }
    EXPECT_NE(r.err.find(kIoError), std::string::npos) << "the system's reason is not given: " << r.err;
    const auto left = FileNamesIn(Path("out"));
    for (const std::string& name : left)
      EXPECT_EQ(name.rfind(".lstconv-", 0), std::string::npos) << "a temporary file was left: " << name;
  }
}

// A folder that cannot be synced holds lists that are in place but may be gone after a power cut:
// none of them is said converted, each is named, and so is the folder.
TEST_F(LstconvDurability, AFolderThatCannotBeSyncedLeavesItsListsUnsaidAndFailsTheRun) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  std::filesystem::create_directories(Path("out"));
  Write("a.lst", v4);
  Write("b.lst", v4);
  Write("out/a.lst", kOld);
  const ProgramResult r =
      RunFailing(Entry::kSyncFolder, 0, {"--quiet", "--out-dir", Path("out"), Path("a.lst"), Path("b.lst")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "") << "a list whose name may not survive a power cut was said converted";
  EXPECT_NE(r.err.find(": cannot sync the folder; its new names may not survive a power cut. " + kIoError),
            std::string::npos)
      << r.err;
  for (const char* list : {"a.lst", "b.lst"})
    EXPECT_NE(r.err.find("lstconv: " + Path(list) + ": put in place as \"" + Path("out") + "/" + list +
                         "\", but its folder could not be synced: it may not survive a power cut"),
              std::string::npos)
        << list << " is not told: " << r.err;
}

// The report, too, is durable before the run ends, or the run fails.
TEST_F(LstconvDurability, AReportWhoseFolderCannotBeSyncedFailsTheRun) {
  Write("a.lst", ReadWholeFile(Fixture("damaged-v4.lst")));
  std::filesystem::create_directories(Path("rep"));
  Write("rep/r.csv", "OLD\n");
  const ProgramResult r = RunFailing(Entry::kSyncFolder, 2, {"--report", Path("rep/r.csv"), Path("a.lst"),
                                                             Path("a.out")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("the report \"" + Path("rep/r.csv") +
                       "\" was replaced, but its folder could not be synced: it may not survive a power cut. " +
                       kIoError),
            std::string::npos)
      << r.err;
}

// A long list is synced as it is written, on a thread of its own: a failure that such a sync saw
// is the list's failure, though no later fsync would report it again.
TEST_F(LstconvDurability, AFailedSyncWhileALongListIsWrittenFailsTheList) {
  const std::vector<std::string> lines = SplitListText(ReadWholeFile(Fixture("sample-v4.lst")));
  std::string v4;
  for (std::size_t i = 0; v4.size() < (24u << 20); ++i) v4 += lines[i % lines.size()] + "\r\n";
  Write("long.lst", v4);
  Write("long.out", kOld);
  const ProgramResult r = RunFailing(Entry::kFdatasync, 0, {"--quiet", Path("long.lst"), Path("long.out")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_GE(callsMade.load(), 1) << "the long list was never synced as it was written";
  EXPECT_NE(r.err.find("Stream write error while writing \"" + Path("long.out") + "\". " + kIoError),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadWholeFile(Path("long.out")), kOld);
  EXPECT_EQ(r.out, "");
}

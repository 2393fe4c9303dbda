// lstconv end to end: the fixture lists converted and checked item by item, the refusals, the
// exit codes, and the promise that a failure leaves the destination as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "CommaText.h"
#include "ConvertedList.h"
#include "FileIo.h"
#include "FolderListing.h"
#include "HostPath.h"
#include "RunProgram.h"
#include "Settings.h"
#include "TaskList.h"

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;
using Items = std::vector<std::string>;

namespace {

const std::string kExe = HostPath(LSTCONV_EXE);
const std::string kFixtures = HostPath(HALVEX_FIXTURES);

class Lstconv : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = HostPath(LSTCONV_SCRATCH) + "/" + test->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/run");
  }

  ProgramResult Run(const std::vector<std::string>& args) { return RunProgram(kExe, args, dir_ + "/run"); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Fixture(const std::string& name) { return kFixtures + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // The files in the scratch folder, to see that no temporary file stayed behind.
  std::set<std::string> Files() const {
    const auto names = FileNamesIn(dir_);
    return {names.begin(), names.end()};
  }

  std::string dir_;
};

// The items of every line of a converted list, checked as every converted list is.
std::vector<Items> ConvertedLines(const std::string& path, std::string_view fieldKey = kDefaultFieldKey) {
  ConvertedList list = ReadConvertedList(ReadWholeFile(path), fieldKey);
  EXPECT_EQ(list.faults, "") << path;
  return std::move(list.lines);
}

// Fields 1 to 17 of each expected line.
void ExpectFirst17(const std::vector<Items>& lines, const std::vector<Items>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t f = 0; f < 17; ++f)
      EXPECT_EQ(lines[i][f], expected[i][f]) << "line " << i + 1 << ", field " << f + 1;
}

}  // namespace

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
  r = Run({"--out-dir", Path("out"), Path("out/sample-v3.lst"), Fixture("sample-v4.lst")});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  r = Run({"--out-dir", Path("out"), Fixture("bad-date-v3.lst"), Path("out/sample-v4.lst"), Fixture("sample-v3.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("File is version 5. Nothing to do"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2: Could not convert"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("out/bad-date-v3.lst")));

  // Two sources of one name: the first result stays, the second is refused.
  fs::create_directories(Path("other"));
  fs::copy_file(Fixture("sample-v4.lst"), Path("other/sample-v3.lst"));
  r = Run({"--out-dir", Path("out"), Fixture("sample-v3.lst"), Path("other/sample-v3.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("was already written from another file; not replaced"), std::string::npos) << r.err;
  EXPECT_EQ(ConvertedLines(Path("out/sample-v3.lst")).at(0).at(0), "\"Nightly documents\"")
      << "the version 3 result was replaced by the version 4 list of the same name";

  // A destination that is a later source: that source is not lost before it is read.
  fs::copy_file(Fixture("sample-v4.lst"), Path("a.lst"));
  fs::copy_file(Fixture("sample-v3.lst"), Path("other/a.lst"));
  r = Run({"--out-dir", Path("other"), Path("a.lst"), Path("other/a.lst")});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("\"; not replaced"), std::string::npos) << r.err;
  EXPECT_EQ(ConvertedLines(Path("other/a.lst")).at(0).at(0), "\"Nightly documents\"")
      << "the version 3 source was replaced before it was read";
}

TEST_F(Lstconv, ADashDestinationIsStandardOutput) {
  const auto r = Run({Fixture("sample-v4.lst"), "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("\"\"\"C:\\Data\"\"\",", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
  EXPECT_NE(r.err.find("converted from 4.x into - (5 lines)"), std::string::npos) << r.err;
}

#ifndef _WIN32
// SIGINT, SIGTERM or SIGHUP in the middle of a long list: exit 128+n, the destination as it was,
// and no temporary file left.
TEST_F(Lstconv, AnInterruptedRunLeavesNothingBehind) {
  const std::string line = SplitListText(ReadWholeFile(Fixture("sample-v4.lst"))).at(0);
  {
    std::ofstream out(Path("big.lst"), std::ios::binary);
    for (int i = 0; i < 300000; ++i) out << line << "\r\n";
  }
  Write("dest.lst", "OLD\r\n");
  const std::string folder = fs::canonical(dir_).string() + "/";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(kExe.c_str(), kExe.c_str(), Path("big.lst").c_str(), Path("dest.lst").c_str(), nullptr);
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // Interrupted once its temporary file is open beside the destination.
    bool writing = false;
    int status = 0;
    for (int tries = 0; !writing && tries < 20000 && waitpid(child, &status, WNOHANG) == 0; ++tries) {
      std::error_code ignored;
      for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ignored)) {
        const std::string target = fs::read_symlink(fd.path(), ignored).string();
        writing |= target.rfind(folder, 0) == 0 && target != folder + "big.lst";
      }
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing) << "lstconv ended before its temporary file was seen";
    kill(child, signal);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
        << "signal " << signal << ", status " << status;
    EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "OLD\r\n");
    EXPECT_EQ(Files(), (std::set<std::string>{"big.lst", "dest.lst"})) << "signal " << signal;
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
      {{"--detect"}, 2, "", "--detect needs"},
      {{"--out-dir"}, 2, "", "needs a value"},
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

// The damaged fixtures hold one of each reading event between them (a version 4 line cannot hold
// a line break, and only version 3 lines are scrambled): the report names every damaged line.
TEST_F(Lstconv, ReportListsEveryDamagedLine) {
  const std::string v3 = Fixture("damaged-v3.lst"), v4 = Fixture("damaged-v4.lst");
  const struct {
    std::string source;
    std::size_t lines;
    std::string report;
  } cases[] = {
      {v3, 6,
       "source,line,event,field,text\n" + v3 + ",2,default,10,25:99\n" + v3 + ",3,carried-over,3,\n" + v3 +
           ",4,not-unscrambled,,HalvexCryptError*-*String corrupted\n" + v3 + ",4,carried-over,3,\n" + v3 +
           ",4,carried-over,4,\n" + v3 + ",4,carried-over,5,\n" + v3 + ",4,carried-over,9,\n" + v3 +
           ",4,carried-over,10,\n" + v3 + ",5,repeated,,\n" + v3 + ",6,blanked,17,D:\\Break\\x0DCopy\n" + v3 +
           ",7,cut-at-nul,,34 bytes after it ignored\n"},
      {v4, 5,
       "source,line,event,field,text\n" + v4 + ",2,default,4,Manually\n" + v4 + ",3,stopped-early,12,\"38355,5\"\n" +
           v4 + ",4,repeated,,\n" + v4 + ",5,cut-at-nul,,95 bytes after it ignored\n"},
  };
  for (const auto& c : cases) {
    const auto quiet = Run({"--quiet", c.source, Path("plain.lst")});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    const auto r = Run({"--report", "-", c.source, Path("reported.lst")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, c.report);
    // The report changes nothing in what is written (fields 18 and 23 differ on every run).
    auto plain = ConvertedLines(Path("plain.lst")), reported = ConvertedLines(Path("reported.lst"));
    ASSERT_EQ(reported.size(), c.lines);
    ASSERT_EQ(plain.size(), c.lines);
    for (auto* lines : {&plain, &reported})
      for (Items& items : *lines) items[17] = items[22] = "";
    EXPECT_EQ(plain, reported) << c.source;
  }
}

TEST_F(Lstconv, SummaryPerFileUnlessQuietOrReported) {
  const std::string v4 = Fixture("damaged-v4.lst");
  Write("clean.lst", "C:\\Data,Job,D:\\T,daily,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note\r\n");
  fs::create_directories(Path("out"));
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{v4, Path("dest.lst")},
       "lstconv: " + v4 +
           ": 1 line read with a default, 1 line stopped early, 1 empty line repeated a task, 1 text cut at a NUL; "
           "see --report\n"},
      {{"--quiet", v4, Path("dest.lst")}, ""},
      {{Path("clean.lst"), Path("dest.lst")}, ""},
      {{"--out-dir", Path("out"), Path("clean.lst"), Fixture("damaged-v3.lst")},
       "lstconv: " + Fixture("damaged-v3.lst") +
           ": 1 line did not unscramble, 1 line read with a default, 2 lines carried over, 1 empty line repeated a "
           "task, 1 text cut at a NUL, 1 line with a CR, LF or NUL written as a blank; see --report\n"},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Lstconv, ReportIntoAFileForManyLists) {
  fs::create_directories(Path("out"));
  const auto r = Run(
      {"--report", Path("report.csv"), "--out-dir", Path("out"), Fixture("damaged-v3.lst"), Fixture("damaged-v4.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "with a report there is no summary";
  const std::string report = ReadWholeFile(Path("report.csv"));
  EXPECT_EQ(report.rfind("source,line,event,field,text\n", 0), 0u) << report;
  EXPECT_EQ(report.find("source,", 1), std::string::npos) << "one header for all files";
  EXPECT_NE(report.find(Fixture("damaged-v3.lst") + ",6,blanked,17,"), std::string::npos) << report;
  EXPECT_NE(report.find(Fixture("damaged-v4.lst") + ",3,stopped-early,12,"), std::string::npos) << report;

  const auto bad = Run({"--report", Path("no/such/folder/report.csv"), Fixture("damaged-v4.lst"), Path("dest.lst")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("Cannot create the report"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(Path("dest.lst"))) << "nothing is converted without the report asked for";

  // A report named like a list would overwrite it: the source before it is read, or the result.
  fs::copy_file(Fixture("damaged-v4.lst"), Path("list.lst"));
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--report", Path("list.lst"), Path("list.lst"), Path("dest.lst")},
                                             {"--report", Path("dest.lst"), Path("list.lst"), Path("dest.lst")}}) {
    const auto named = Run(args);
    EXPECT_EQ(named.exitCode, 2) << args[1];
    EXPECT_NE(named.err.find("it would be overwritten"), std::string::npos) << named.err;
  }
  EXPECT_EQ(ReadWholeFile(Path("list.lst")), ReadWholeFile(Fixture("damaged-v4.lst")));
  EXPECT_FALSE(fs::exists(Path("dest.lst")));
}

TEST_F(Lstconv, StrictRefusesADamagedListAndWritesNothing) {
  Write("clean.lst", "C:\\Data,Job,D:\\T,daily,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note\r\n");
  for (const std::string& fixture : {Fixture("damaged-v3.lst"), Fixture("damaged-v4.lst")}) {
    Write("dest.lst", "OLD\r\n");
    const auto before = Files();
    const auto r = Run({"--strict", "--report", "-", fixture, Path("dest.lst")});
    EXPECT_EQ(r.exitCode, 1) << fixture;
    EXPECT_NE(r.err.find("lstconv: " + fixture + ": Not converted: --strict refuses"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(",cut-at-nul,"), std::string::npos)
        << "the report still lists the list's last event: " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "OLD\r\n") << "the destination must be untouched";
    EXPECT_EQ(Files(), before) << "no temporary file may stay behind";
  }
  const auto clean = Run({"--strict", Path("clean.lst"), Path("out.lst")});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_EQ(ConvertedLines(Path("out.lst")).size(), 1u);
}

// lstconv's reporting end to end: the report of every damaged line, the summaries, a report into
// a file for many lists, and --strict.
#include <gtest/gtest.h>

#include <filesystem>

#include "LstconvFixture.h"

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;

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

// A list file converted through the reading thread and the writing thread: the lines come out in
// order and the same as a plain run gives them, across every batch boundary, and a failure on
// either side leaves the destination as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "CommaText.h"
#include "ConversionRun.h"
#include "ConvertError.h"
#include "FileBytes.h"
#include "FileIo.h"
#include "FolderListing.h"
#include "HostPath.h"
#include "ListFile.h"
#include "Scrambler.h"
#include "TaskLines.h"
#include "TaskList.h"

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;

namespace {

const ConversionSettings kSettings{ConvertKeys{}, LocaleValues{}, 2026, kSingleByteCodePage};

class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = HostPath(LSTCONV_SCRATCH) + "/ListFile." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> FileNames() const { return FileNamesIn(dir_); }
  std::string dir_;
};

// Version 4 lines where every so often a line is short, empty or stops at an unreadable number, so
// that fields carry over from the line before, also from one batch into the next.
std::vector<std::string> MixedV4Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 50) {
      case 7: lines.push_back("D:\\Short " + n + ",b,c,daily,TRUE"); break;
      case 19:
        lines.push_back("E:\\Stops " + n + ",b,c,timer,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,*.txt,not a number,1,2,3,x,y");
        break;
      case 33: lines.push_back(""); break;
      default:
        lines.push_back("C:\\Data\\F" + n + ",\"job, " + n + "\",D:\\T,weekly,TRUE,FALSE,true,FALSE,TRUE,FALSE,*.doc," +
                        std::to_string(38000 + i) + ".5," + std::to_string(i % 300) + ",$FF," + n +
                        ",\"six \"\"q\"\" " + n + "\",seventeen");
    }
  }
  return lines;
}

// The lines of a converted list file against what a plain run gives.
void ExpectLines(const std::string& path, const std::vector<std::string>& expected) {
  const std::vector<std::string> written = SplitListText(ReadWholeFile(path));
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    std::vector<std::string> got = SplitCommaText(written[i]), want = SplitCommaText(expected[i]);
    ASSERT_EQ(got.size(), 28u) << "line " << i + 1;
    // Field 18 is a new GUID and field 23 is scrambled with a random number: equal in kind only.
    EXPECT_EQ(Unscramble(got[22], kDefaultFieldKey), Unscramble(want[22], kDefaultFieldKey)) << "line " << i + 1;
    got[17] = want[17];
    got[22] = want[22];
    ASSERT_EQ(got, want) << "line " << i + 1;
  }
}

}  // namespace

TEST_F(ListFile, WritesEveryLineInOrderWhateverTheBatchSize) {
  const std::vector<std::string> lines = MixedV4Lines(1500);
  WriteList(Path("source.lst"), lines);
  const std::vector<std::string> expected = ConvertListLines(ListVersion::kV4, kSettings, lines);

  for (const std::size_t batchLines : {1u, 7u, 512u, 4096u}) {
    SCOPED_TRACE("batches of " + std::to_string(batchLines) + " lines");
    const ListFileResult result = ConvertListFile(Path("source.lst"), Path("dest.lst"), kSettings, batchLines);
    EXPECT_EQ(result.version, ListVersion::kV4);
    EXPECT_EQ(result.lines, lines.size());
    ExpectLines(Path("dest.lst"), expected);
  }
}

TEST_F(ListFile, RecordsThatAnotherListFilledChangeNothing) {
  // Long texts and every field set, then a version 3 list of short ones, through the same records.
  const std::vector<std::string> first = MixedV4Lines(60);
  std::vector<std::string> second;
  for (int i = 1; i <= 40; ++i) second.push_back(V3Line({"J" + std::to_string(i), "t", "1/2/2005", ""}));
  WriteList(Path("first.lst"), first);
  WriteList(Path("second.lst"), second);
  SpareRecords spare;
  for (const auto& [name, lines, version] :
       {std::tuple{"first", first, ListVersion::kV4}, std::tuple{"second", second, ListVersion::kV3}}) {
    SCOPED_TRACE(name);
    ConvertedList list = ConvertListFileUnreplaced(Path(std::string(name) + ".lst"), Path(std::string(name) + ".out"),
                                                   kSettings, RecordWriter::kDefaultBatchLines, {}, &spare);
    list.Replace();
    EXPECT_FALSE(spare.records.empty()) << "the records were not left for the next list";
    ExpectLines(Path(std::string(name) + ".out"), ConvertListLines(version, kSettings, lines));
  }
}

TEST_F(ListFile, AFailingLineStopsBothThreadsAndKeepsTheDestination) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 1000; ++i)
    lines.push_back(V3Line({"Job " + std::to_string(i), "two", i == 701 ? "soon" : "1/2/2005", ""}));
  WriteList(Path("source.lst"), lines);
  WriteFileBytes(Path("dest.lst"), "the old list\r\n");

  for (const std::size_t batchLines : {1u, 3u, 512u}) {
    SCOPED_TRACE("batches of " + std::to_string(batchLines) + " lines");
    try {
      ConvertListFile(Path("source.lst"), Path("dest.lst"), kSettings, batchLines);
      ADD_FAILURE() << "line 701 has an unreadable date";
    } catch (const ConvertError& e) {
      ASSERT_TRUE(e.HasLine()) << e.what();
      EXPECT_EQ(e.LineNumber(), 701u);
    }
    EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "the old list\r\n");
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"dest.lst", "source.lst"})) << "no temporary file is left";
  }
}

TEST_F(ListFile, ARefusedFirstLineStopsTheListWhereverItEnds) {
  const std::string v4Line = MixedV4Lines(1).front();
  std::string v4Lines;
  for (int i = 0; i < 20; ++i) v4Lines += v4Line + "\r\n";
  const std::string v5Line = ConversionRun(ListVersion::kV4, kSettings).ConvertLine(v4Line);
  const std::size_t chunk = kListFileChunkSize;
  const struct {
    const char* what;
    std::string bytes;
    ListVersion version;
  } cases[] = {
      {"an unknown line, then version 4 lines in the same chunk", "just,three,items\r\n" + v4Lines,
       ListVersion::kUnknown},
      {"an unknown line without a break before the last version 4 line", "a,b\n" + v4Lines + v4Line,
       ListVersion::kUnknown},
      {"an unknown line ending at the chunk's end", std::string(chunk - 2, 'x') + "\r\n" + v4Lines,
       ListVersion::kUnknown},
      {"an unknown line across the chunk's end", std::string(chunk + 1000, 'x') + "\n" + v4Lines,
       ListVersion::kUnknown},
      {"a version 5 line, then version 4 lines", v5Line + "\r\n" + v4Lines, ListVersion::kV5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(Path("source.lst"), c.bytes);
    WriteFileBytes(Path("dest.lst"), "the old list\r\n");
    const ListFileResult result = ConvertListFile(Path("source.lst"), Path("dest.lst"), kSettings, 1);
    EXPECT_EQ(result.version, c.version);
    EXPECT_EQ(result.lines, 0u);
    EXPECT_EQ(ReadWholeFile(Path("dest.lst")), "the old list\r\n");
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"dest.lst", "source.lst"})) << "no temporary file is left";
    EXPECT_EQ(DetectListFile(Path("source.lst"), kDefaultListKey, kSingleByteCodePage), c.version);
  }
}

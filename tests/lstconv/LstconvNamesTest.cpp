// lstconv.exe and the names a Windows user gives it: names outside the ANSI code page (1252 under
// Wine here), wildcards that the program expands itself, and paths over 260 characters. Every
// message naming a file shows the name whole, as UTF-8 in the redirected output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FolderTree.h"
#include "LstconvFixture.h"

using namespace halvex;
using namespace halvex::test;

namespace {

const std::string kName = "\u0141\u00f3d\u017a-\u65e5\u672c";  // Łódź-日本, none of it in code page 1252

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string Converted(const std::string& source, const std::string& destination, int lines = 5) {
  return source + ": converted from 4.x into " + destination + " (" + std::to_string(lines) + " lines)\n";
}

// One list converted in several ways, each checked by what lstconv said and what it wrote.
struct Conversion {
  const char* what;
  std::vector<std::string> args;
  std::string destination;
};

class LstconvNames : public Lstconv {
 protected:
  void ExpectEachConverts(const std::string& source, const std::vector<Conversion>& conversions) {
    for (const Conversion& c : conversions) {
      SCOPED_TRACE(c.what);
      const auto r = Run(c.args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, Converted(source, c.destination));
      EXPECT_EQ(ConvertedLines(c.destination).size(), 5u);
    }
  }
};

}  // namespace

TEST_F(LstconvNames, NamesOutsideTheAnsiCodePageConvertAndShowWhole) {
  const std::string source = Path(kName + ".lst"), outDir = Path("outd-" + kName);
  Write(kName + ".lst", ReadWholeFile(Fixture("sample-v4.lst")));
  std::filesystem::create_directories(Utf8Path(outDir));
  ExpectEachConverts(source, {
                                 {"into such a name",
                                  {source, Path("\u76ee\u7684-" + kName + ".lst")},
                                  Path("\u76ee\u7684-" + kName + ".lst")},
                                 {"with --out-dir", {"--out-dir", outDir, source}, outDir + "\\" + kName + ".lst"},
                                 {"in place", {source, source}, source},  // last: it converts the source itself
                             });

  const std::string missing = Path("brak-" + kName + ".lst");
  const auto r = Run({missing, Path("out.lst")});
  EXPECT_EQ(r.exitCode, 1);
  const std::string named = "lstconv: " + missing + ": Cannot open file \"" + Backslashed(missing) + "\". ";
  EXPECT_EQ(r.err.substr(0, named.size()), named) << "the missing file is not named whole in UTF-8";

  // The report is UTF-8 too: the source's name as given, the list's own text (1252: "ä" is E4)
  // converted.
  Write("t\u00e4glich.lst", "C:\\Data,Job,D:\\T,T\xE4glich,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,1,3,4,120,k,n\r\n");
  const auto report = Run({"--report", "-", Path("t\u00e4glich.lst"), Path("t.lst")});
  EXPECT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(report.err, "source,line,event,field,text\n" + Path("t\u00e4glich.lst") + ",1,default,4,T\u00e4glich\n");
}

TEST_F(LstconvNames, WildcardsAreExpandedUnlessQuotedAndAPatternMatchingNothingFails) {
  const std::string list = ReadWholeFile(Fixture("sample-v4.lst"));
  std::filesystem::create_directories(Utf8Path(Path("k/sub")));
  std::filesystem::create_directories(Utf8Path(Path("k/folder.lst")));
  for (const std::string& name :
       std::vector<std::string>{"a.lst", "B.LST", kName + ".lst", "a.lsta", "notes.txt", "sub/c.lst"})
    Write("k/" + name, list);
  const struct {
    const char* what;
    std::string arguments;  // as typed in cmd, in the folder k
    int exitCode;
    std::string out;
    std::string err;
    std::string outDir;
    std::vector<std::string> converted;  // what outDir then holds
  } cases[] = {
      {"a batch in name order, letter case aside; the folder part kept as typed",
       "--out-dir outd *.lst sub\\?.lst",
       0,
       Converted("a.lst", "outd\\a.lst") + Converted("B.LST", "outd\\B.LST") +
           Converted(kName + ".lst", "outd\\" + kName + ".lst") + Converted("sub\\c.lst", "outd\\c.lst"),
       "",
       "outd",
       {"B.LST", "a.lst", "c.lst", kName + ".lst"}},
      {"a pattern in quotes is a name",
       "--out-dir outq \"*.lst\"",
       1,
       "",
       "lstconv: *.lst: Cannot open file \"",
       "outq",
       {}},
      {"a pattern that matches nothing fails, and the rest is converted",
       "--out-dir outn none*.lst a.lst",
       1,
       Converted("a.lst", "outn\\a.lst"),
       "lstconv: none*.lst: no file matches\n",
       "outn",
       {"a.lst"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(Utf8Path(Path("k/" + c.outDir)));
    const auto r = RunCommandLine(HostPath(LSTCONV_EXE), c.arguments, dir_ + "/run", Backslashed(Path("k")));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    EXPECT_EQ(FileNamesIn(Path("k/" + c.outDir)), c.converted);
  }
}

TEST_F(LstconvNames, PathsOverMaxPathConvertInPlaceAndIntoAFolder) {
  const std::string root = Backslashed(Path("deep"));
  // Removed however the test ends: std::filesystem, which the fixture uses, cannot reach it.
  struct Remover {
    std::string tree;
    ~Remover() { RemoveTree(tree); }
  } remover{root};
  RemoveTree(root);
  std::string deep = root;
  ASSERT_TRUE(MakeFolder(deep));
  while (deep.size() < 280) {
    deep += "\\" + std::string(40, 'd') + std::to_string(deep.size());
    ASSERT_TRUE(MakeFolder(deep)) << "cannot create " << deep;
  }
  const std::string source = deep + "\\list.lst", outDir = deep + "\\out";
  ASSERT_TRUE(MakeFolder(outDir));
  WriteFileAtomically(source, ReadWholeFile(Fixture("sample-v4.lst")), ".test-");
  ExpectEachConverts(source, {
                                 {"with --out-dir", {"--out-dir", outDir, source}, outDir + "\\list.lst"},
                                 {"in place", {source, source}, source},
                             });
}

// lstconv's command line: what it sets, what it refuses and why, and the help the README shows.
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "HostPath.h"
#include "Options.h"

using namespace halvex;

TEST(LstconvOptions, ModesFilesAndValues) {
  ConversionSettings system{{}, {}, 2026, {}};
  system.locale.decimalSeparator = ',';
  auto o = ParseLstconvOptions({"--list-key=k1", "--field-key", "k2", "--date-separator", ".", "--time-separator=.",
                                "--short-date", "dd.MM.yyyy", "--am", "", "--pm=nachm", "a.lst", "b.lst"},
                               system);
  EXPECT_EQ(o.mode, LstconvMode::kConvertOne);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.lst", "b.lst"}));
  EXPECT_EQ(o.settings.keys.listKey, "k1");
  EXPECT_EQ(o.settings.keys.fieldKey, "k2");
  EXPECT_EQ(o.settings.locale.decimalSeparator, ',') << "the system's value stays unless an option overrides it";
  EXPECT_EQ(o.settings.locale.dateSeparator, '.');
  EXPECT_EQ(o.settings.locale.timeSeparator, '.');
  EXPECT_EQ(o.settings.locale.shortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(o.settings.locale.amDesignator, "");
  EXPECT_EQ(o.settings.locale.pmDesignator, "nachm");
  EXPECT_EQ(o.settings.currentYear, 2026);

  o = ParseLstconvOptions({"--out-dir", "dir", "x.lst", "--", "--odd-name.lst"}, system);
  EXPECT_EQ(o.mode, LstconvMode::kConvertMany);
  EXPECT_EQ(o.outDir, "dir");
  EXPECT_EQ(o.files, (std::vector<std::string>{"x.lst", "--odd-name.lst"}));
  EXPECT_EQ(o.fileArguments, (std::vector<std::size_t>{2, 4})) << "each file's place among the arguments";

  EXPECT_EQ(o.report, "");
  EXPECT_FALSE(o.strict);
  EXPECT_FALSE(o.quiet);
  o = ParseLstconvOptions({"--report", "-", "--strict", "a", "--quiet", "b"}, system);
  EXPECT_EQ(o.report, "-");
  EXPECT_TRUE(o.strict);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ParseLstconvOptions({"--report=r.csv", "a", "b"}, system).report, "r.csv");

  o = ParseLstconvOptions({"--", "-h", "out.lst"}, system);
  EXPECT_EQ(o.files, (std::vector<std::string>{"-h", "out.lst"})) << "after \"--\", \"-h\" is a file";
  EXPECT_EQ(ParseLstconvOptions({"--date-separator", "-", "--time-separator=-", "a", "-"}, system)
                .settings.locale.dateSeparator,
            '-');

  o = ParseLstconvOptions({"--detect", "--list-key", "k1", "--quiet", "--list-key=k2", "x.lst"}, system);
  EXPECT_EQ(o.mode, LstconvMode::kDetect);
  EXPECT_EQ(o.settings.keys.listKey, "k2") << "a later key replaces an earlier one, and --detect reads with it";
  EXPECT_EQ(ParseLstconvOptions({"a", "--help"}, system).mode, LstconvMode::kHelp);
  EXPECT_EQ(ParseLstconvOptions({"-h", "--frobnicate"}, system).mode, LstconvMode::kHelp);
  EXPECT_EQ(ParseLstconvOptions({"--version"}, system).mode, LstconvMode::kVersion);
}

TEST(LstconvOptions, Refusals) {
  const struct {
    std::vector<std::string> args;
    std::string why;
  } cases[] = {
      {{}, "expected SOURCE and DEST"},
      {{"a", "b", "c"}, "expected SOURCE and DEST"},
      {{"--detect", "--out-dir", "d", "x"}, "--detect and --out-dir cannot be combined"},
      {{"--out-dir", "", "x"}, "--out-dir needs a folder"},
      {{"--out-dir", "d"}, "--out-dir needs at least one file"},
      {{"--list-key"}, "--list-key needs a value"},
      {{"--list-key", "", "a", "b"}, "--list-key must not be empty"},
      {{"--time-separator", "", "a", "b"}, "--time-separator takes exactly one character"},
      {{"-x", "a", "b"}, "unknown option \"-x\""},
      {{"--frobnicate=1", "a", "b"}, "unknown option \"--frobnicate\""},
      {{"--report", "", "a", "b"}, "--report needs a file"},
      {{"a", "b", "--report"}, "--report needs a value"},
      {{"--version", "extra"}, "--version takes no files"},
      {{"", "b"}, "a file name must not be empty"},
      {{"a", ""}, "a file name must not be empty"},
      // an option without a value refuses one rather than reading "no" as yes
      {{"--help=no"}, "--help takes no value"},
      {{"--quiet=no", "a", "b"}, "--quiet takes no value"},
      {{"--strict=no", "a", "b"}, "--strict takes no value"},
      {{"--detect=", "x"}, "--detect takes no value"},
      // a second target folder or report would silently replace the first
      {{"--out-dir", "d", "--out-dir=e", "x"}, "--out-dir may be given only once"},
      {{"--out-dir=d", "--out-dir=d", "x"}, "--out-dir may be given only once"},
      {{"--report", "r.csv", "a", "--report", "s.csv", "b"}, "--report may be given only once"},
      // --detect converts nothing, so what only a conversion does has no place beside it
      {{"--detect", "--report", "r.csv", "x"}, "--detect and --report cannot be combined"},
      {{"--strict", "--detect", "x"}, "--detect and --strict cannot be combined"},
      // a separator that numbers, hours or am/pm texts would swallow
      {{"--decimal-separator", "x", "a", "b"}, "must be a punctuation character"},
      {{"--decimal-separator", "-", "a", "b"}, "must be a punctuation character"},
      {{"--date-separator", "1", "a", "b"}, "must be a punctuation character"},
      {{"--time-separator", " ", "a", "b"}, "must be a punctuation character"},
      {{"--date-separator", "\n", "a", "b"}, "must be a punctuation character"},
      {{"--decimal-separator", "+", "a", "b"}, "must be a punctuation character"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    try {
      ParseLstconvOptions(c.args, ConversionSettings{});
      ADD_FAILURE() << joined << " was accepted; expected: " << c.why;
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos)
          << joined << ": refused with \"" << e.what() << "\", expected: " << c.why;
    }
  }
}

// The README shows the help text as it is, so that the two cannot drift apart.
TEST(LstconvOptions, TheReadmeShowsTheHelpText) {
  bool exists = false;
  const std::string readme = test::ReadFileBytes(test::HostPath(HALVEX_README), &exists);
  ASSERT_TRUE(exists) << HALVEX_README;
  EXPECT_NE(readme.find("```\n" + LstconvHelpText() + "```\n"), std::string::npos)
      << "README.md's lstconv block differs from lstconv --help, which is:\n"
      << LstconvHelpText();
}

// lstconv's command-line parsing.
#include <gtest/gtest.h>

#include "Options.h"

using namespace halvex;

TEST(LstconvOptions, ModesFilesAndValues) {
  ConversionSettings system{{}, {}, 2026};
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

  o = ParseLstconvOptions({"--detect", "x.lst"}, system);
  EXPECT_EQ(o.mode, LstconvMode::kDetect);
  EXPECT_EQ(ParseLstconvOptions({"a", "--help"}, system).mode, LstconvMode::kHelp);
  EXPECT_EQ(ParseLstconvOptions({"--version"}, system).mode, LstconvMode::kVersion);
}

TEST(LstconvOptions, Refusals) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"a", "b", "c"},
      {"--detect", "--out-dir", "d", "x"},
      {"--out-dir", "", "x"},
      {"--out-dir", "d"},
      {"--list-key"},
      {"--list-key", "", "a", "b"},
      {"--time-separator", "", "a", "b"},
      {"-x", "a", "b"},
      {"--report", "", "a", "b"},
      {"a", "b", "--report"},
      {"--help=no"},
      {"--version", "extra"},
      {"", "b"},
      {"a", ""},
      // a separator that numbers, hours or am/pm texts would swallow
      {"--decimal-separator", "x", "a", "b"},
      {"--decimal-separator", "-", "a", "b"},
      {"--date-separator", "1", "a", "b"},
      {"--time-separator", " ", "a", "b"},
      {"--date-separator", "\n", "a", "b"},
      {"--decimal-separator", "+", "a", "b"},
  };
  for (const auto& args : bad) {
    std::string joined;
    for (const auto& a : args) joined += "[" + a + "]";
    EXPECT_THROW(ParseLstconvOptions(args, ConversionSettings{}), UsageError) << joined;
  }
}

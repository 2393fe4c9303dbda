// lstconv's command line: what it sets, what it refuses and why, and the help the READMEs show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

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
      {{"--detect", "--out-dir", "d", "x"}, "--detect: cannot be combined with --out-dir"},
      {{"--out-dir", "", "x"}, "--out-dir: needs a folder"},
      {{"--out-dir", "d"}, "--out-dir: needs at least one file"},
      {{"--list-key"}, "--list-key: needs a value"},
      {{"--list-key", "", "a", "b"}, "--list-key: must not be empty"},
      {{"--time-separator", "", "a", "b"}, "--time-separator: takes exactly one character"},
      {{"-x", "a", "b"}, "-x: unknown option"},
      {{"--frobnicate=1", "a", "b"}, "--frobnicate: unknown option"},
      {{"--report", "", "a", "b"}, "--report: needs a file"},
      {{"a", "b", "--report"}, "--report: needs a value"},
      {{"--version", "extra"}, "--version: takes no files"},
      {{"", "b"}, "a file name must not be empty"},
      {{"a", ""}, "a file name must not be empty"},
      // an option without a value refuses one rather than reading "no" as yes
      {{"--help=no"}, "--help: takes no value"},
      {{"--quiet=no", "a", "b"}, "--quiet: takes no value"},
      {{"--strict=no", "a", "b"}, "--strict: takes no value"},
      {{"--detect=", "x"}, "--detect: takes no value"},
      // a second target folder or report would silently replace the first
      {{"--out-dir", "d", "--out-dir=e", "x"}, "--out-dir: may be given only once"},
      {{"--out-dir=d", "--out-dir=d", "x"}, "--out-dir: may be given only once"},
      {{"--report", "r.csv", "a", "--report", "s.csv", "b"}, "--report: may be given only once"},
      // --detect converts nothing, so what only a conversion does has no place beside it
      {{"--detect", "--report", "r.csv", "x"}, "--detect: cannot be combined with --report"},
      {{"--strict", "--detect", "x"}, "--detect: cannot be combined with --strict"},
      // a separator that numbers, hours or am/pm texts would swallow
      {{"--decimal-separator", "x", "a", "b"}, "must be a punctuation character"},
      {{"--decimal-separator", "-", "a", "b"}, "must be a punctuation character"},
      {{"--date-separator", "1", "a", "b"}, "must be a punctuation character"},
      {{"--time-separator", " ", "a", "b"}, "must be a punctuation character"},
      {{"--date-separator", "\n", "a", "b"}, "must be a punctuation character"},
      {{"--decimal-separator", "+", "a", "b"}, "must be a punctuation character"},
      {{"--decimal-separator", "·", "a", "b"}, "must be a punctuation character"},
      // markers that compare the same would read 9:30 PM as 09:30; "AM" and "PM" always count
      {{"--am", "pm", "--pm", "pm", "a", "b"}, "--am: \"pm\" cannot be told from --pm \"pm\""},
      {{"--am", "PM", "--pm", "AM", "a", "b"},
       "--am: \"PM\" cannot be told from \"PM\", which always marks a time from noon"},
      {{"--am", "Pm", "a", "b"}, "--am: \"Pm\" cannot be told from the regional pm text \"pm\"; give --pm too"},
      {{"--pm", "am", "a", "b"}, "--pm: \"am\" cannot be told from the regional am text \"am\"; give --am too"},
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

// The release archive's README.txt tells lstconv's options in its own shorter words: it names the
// same options as --help, no more and no fewer.
TEST(LstconvOptions, TheReleaseReadmeNamesTheOptionsOfTheHelpText) {
  bool exists = false;
  const std::string readme = test::ReadFileBytes(test::HostPath(HALVEX_RELEASE_README), &exists);
  ASSERT_TRUE(exists) << HALVEX_RELEASE_README;
  const auto start = readme.find("lstconv.exe\n---");
  ASSERT_NE(start, std::string::npos) << "README.txt has no lstconv.exe section";
  const auto end = readme.find("\n---", start + 16);
  const std::string section = readme.substr(start, end == std::string::npos ? end : end - start);
  // Every "--name" (lower-case letters and inner hyphens). Scanned by hand: std::regex trips
  // g++ 12's maybe-uninitialized warning in the sanitizer build.
  const auto optionsIn = [](const std::string& text) {
    std::set<std::string> names;
    auto isLetter = [](char c) { return c >= 'a' && c <= 'z'; };
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
      std::size_t end = at + 2;
      while (end < text.size() && (isLetter(text[end]) || text[end] == '-')) ++end;
      while (end > at + 2 && text[end - 1] == '-') --end;
      if (end > at + 3 && isLetter(text[at + 2])) names.insert(text.substr(at, end - at));
    }
    return names;
  };
  const std::set<std::string> help = optionsIn(LstconvHelpText());
  ASSERT_FALSE(help.empty()) << "no option found in the help text";
  EXPECT_EQ(optionsIn(section), help) << "README.txt's lstconv.exe section and lstconv --help name different options";
}

// What was typed for a list (UTF-8 here: from the wide command line on Windows, and in the test's
// own C.UTF-8 terminal on Linux) becomes the list's bytes in its code page, or is refused by name.
class ListTextOptions : public ::testing::Test {
 protected:
  // The terminal's character set is the environment's: this test chooses it.
  void SetUp() override {
#ifndef _WIN32
    setenv("LC_ALL", "C.UTF-8", 1);
#endif
  }
};

TEST_F(ListTextOptions, BecomeTheListsBytes) {
  const ConversionSettings defaults{{}, {}, 2026, {}};
  auto parse = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"a.lst", "b.lst"});
    return ParseLstconvOptions(args, defaults).settings;
  };
  ConversionSettings s = parse({"--code-page", "1252", "--field-key", "Schlüssel", "--list-key=Grüße"});
  EXPECT_EQ(s.keys.fieldKey, "Schl\xFCssel");
  EXPECT_EQ(s.keys.listKey,
            "Gr\xFC\xDF"
            "e");
  EXPECT_EQ(s.listCodePage.number, 1252u);
  // --code-page may come after the texts it gives the bytes of.
  s = parse({"--list-key", "Łódź", "--code-page=1250"});
  EXPECT_EQ(s.keys.listKey,
            "\xA3\xF3"
            "d\x9F");
  s = parse({"--pm", "μ.μ.", "--am=π.μ.", "--code-page", "1253"});
  EXPECT_EQ(s.locale.pmDesignator, "\xEC.\xEC.");
  EXPECT_EQ(s.locale.amDesignator, "\xF0.\xEC.");
  EXPECT_EQ(s.locale.codePage.number, 1253u) << "the markers typed are compared in the list's code page";
  s = parse(
      {"--code-page", "932", "--am", "午前", "--pm", "午後", "--short-date", "yyyy年M月d日", "--field-key", "ソ表"});
  EXPECT_EQ(s.locale.amDesignator, "\x8C\xDF\x91\x4F");
  EXPECT_EQ(s.locale.pmDesignator, "\x8C\xDF\x8C\xE3");
  EXPECT_EQ(s.locale.shortDateFormat,
            "yyyy\x94\x4EM\x8C\x8E"
            "d\x93\xFA");
  EXPECT_EQ(s.keys.fieldKey, "\x83\x5C\x95\x5C");
  EXPECT_TRUE(s.listCodePage.doubleByte && s.listCodePage.Leads(0x83) && !s.listCodePage.Leads(0x5C));
  // The marker not given is the region's, made the list's bytes too; one the list's code page
  // cannot hold stands in no list.
  ConversionSettings greek = defaults;
  greek.locale.amDesignator = "\xF0.\xEC.";
  greek.locale.pmDesignator = "\xEC.\xEC.";
  greek.locale.codePage = CodePageOf(1253);
  s = ParseLstconvOptions({"--code-page", "1253", "--am", "πμ", "a.lst", "b.lst"}, greek).settings;
  EXPECT_EQ(s.locale.pmDesignator, "\xEC.\xEC.");
  s = ParseLstconvOptions({"--code-page", "1252", "--am", "vorm.", "a.lst", "b.lst"}, greek).settings;
  EXPECT_EQ(s.locale.pmDesignator, "") << "a regional text that a 1252 list cannot hold was kept";
  // The same option twice: the last one counts, converted once.
  s = parse({"--code-page", "1252", "--field-key", "ä", "--field-key", "ö"});
  EXPECT_EQ(s.keys.fieldKey, "\xF6");
}

TEST_F(ListTextOptions, ACharacterTheCodePageCannotHoldIsRefusedByName) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> said;  // each must stand in the message
  } cases[] = {
      {{"--code-page", "1252", "--field-key", "Łódź"}, {"--field-key", "\"Ł\"", "U+0141", "code page 1252"}},
      {{"--code-page", "1253", "--am", "ü"}, {"--am", "\"ü\"", "U+00FC", "code page 1253"}},
      {{"--code-page", "932", "--list-key", "aμ€"}, {"--list-key", "\"€\"", "U+20AC", "code page 932"}},
      {{"--code-page", "1250", "--short-date", "d.M.yyyy ✓"}, {"--short-date", "\"✓\"", "U+2713", "code page 1250"}},
      {{"--code-page", "1252", "--pm", "😀"}, {"--pm", "U+1F600", "code page 1252"}},
      {{"--code-page", "ansi"}, {"--code-page: takes the number of a code page", "\"ansi\""}},
      {{"--code-page", "12x"}, {"--code-page: takes the number of a code page"}},
      {{"--code-page", "77777"}, {"--code-page: ", "not in 77777"}},
      {{"--code-page", "1252", "--code-page", "1250"}, {"--code-page: may be given only once"}},
#ifndef _WIN32
      // No code page says which bytes a text outside ASCII becomes.
      {{"--field-key", "Schlüssel"}, {"--field-key", "outside ASCII", "--code-page"}},
      {{"--pm", "μ.μ."}, {"--pm", "outside ASCII", "--code-page"}},
#endif
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"a.lst", "b.lst"});
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    try {
      ParseLstconvOptions(args, ConversionSettings{});
      ADD_FAILURE() << joined << " was accepted";
    } catch (const UsageError& e) {
      for (const std::string& part : c.said)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
            << joined << ": refused with \"" << e.what() << "\", which does not say " << part;
    }
  }
}

namespace {

// "81-9F E0-FC": a code page's lead bytes as ranges.
std::string LeadRanges(const CodePage& page) {
  std::string shown;
  char range[8];
  for (unsigned b = 0; b < 256; ++b) {
    if (!page.Leads(static_cast<unsigned char>(b))) continue;
    unsigned last = b;
    while (last + 1 < 256 && page.Leads(static_cast<unsigned char>(last + 1))) ++last;
    std::snprintf(range, sizeof range, "%02X-%02X", b, last);
    shown += (shown.empty() ? "" : " ") + std::string(range);
    b = last;
  }
  return shown;
}

}  // namespace

// The code pages taken are the same on both systems: those task lists are written in, and no
// other that the system could convert (EBCDIC, UTF-8, ASCII, ISO 8859-1, Mac Roman).
TEST(LstconvOptions, CodePagesAreThoseOfTaskLists) {
  // The whole line at once: GCC 12 at -O3 takes an insert of two more names for a write past them.
  auto parse = [](const std::string& number) {
    return ParseLstconvOptions({"--code-page", number, "a.lst", "b.lst"}, ConversionSettings{}).settings;
  };
  const struct {
    unsigned number;
    bool taken;
    std::string leads;  // the lead bytes of one taken, as ranges
  } cases[] = {
      {874, true, ""},    {932, true, "81-9F E0-FC"}, {936, true, "81-FE"}, {949, true, "81-FE"}, {950, true, "81-FE"},
      {1250, true, ""},   {1251, true, ""},           {1252, true, ""},     {1253, true, ""},     {1254, true, ""},
      {1255, true, ""},   {1256, true, ""},           {1257, true, ""},     {1258, true, ""},     {1047, false, ""},
      {500, false, ""},   {273, false, ""},           {37, false, ""},      {65001, false, ""},   {1200, false, ""},
      {20127, false, ""}, {28591, false, ""},         {10000, false, ""},   {437, false, ""},     {850, false, ""},
      {0, false, ""},     {1249, false, ""},          {1259, false, ""},    {20932, false, ""}};
  for (const auto& c : cases) {
    const std::string number = std::to_string(c.number);
    try {
      const ConversionSettings s = parse(number);
      EXPECT_TRUE(c.taken) << number << " was taken";
      EXPECT_EQ(s.listCodePage.number, c.number);
      EXPECT_EQ(LeadRanges(s.listCodePage), c.leads) << number << ": Windows' lead bytes";
    } catch (const UsageError& e) {
      EXPECT_FALSE(c.taken) << number << " was refused: " << e.what();
      EXPECT_EQ(std::string(e.what()),
                "--code-page: task lists are written in code pages 874, 932, 936, 949, 950 and 1250 to 1258, not in " +
                    number);
    }
  }
}

// Windows' default is its ANSI code page: one outside the table asks for --code-page, unless it is
// given or nothing is converted.
TEST(LstconvOptions, ASystemCodePageNoListIsInAsksForOne) {
  ConversionSettings utf8System{};
  utf8System.listCodePage.number = 65001;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"a.lst", "b.lst"}, {"--detect", "a.lst"}, {"--out-dir", "d", "a.lst"}}) {
    try {
      ParseLstconvOptions(args, utf8System);
      ADD_FAILURE() << args[0] << ": converted in code page 65001";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()),
                "the system's code page 65001 is not one task lists are written in; give --code-page with the "
                "lists' code page (874, 932, 936, 949, 950 and 1250 to 1258)");
    }
  }
  EXPECT_EQ(ParseLstconvOptions({"--code-page", "1252", "a.lst", "b.lst"}, utf8System).settings.listCodePage.number,
            1252u);
  EXPECT_EQ(ParseLstconvOptions({"--help"}, utf8System).mode, LstconvMode::kHelp);
  EXPECT_EQ(ParseLstconvOptions({"--version"}, utf8System).mode, LstconvMode::kVersion);
}

// Each character typed becomes one character of the list's code page that reads back as itself, or
// is refused: the same on both systems, where the C library alone would best-fit 932's ¥ to 0x5C
// and decompose 1258's ế into ê and a combining accent.
TEST_F(ListTextOptions, TakeOnlyCharactersTheCodePageHolds) {
  const struct {
    unsigned codePage;
    std::string option, typed;
    std::string bytes;  // empty: refused, naming the character below
    std::string refused;
  } cases[] = {
      {932, "--list-key", "¥", "", "\"¥\" (U+00A5)"},
      {932, "--field-key", "a〜", "", "\"〜\" (U+301C)"},
      {932, "--am", "−", "", "\"−\" (U+2212)"},
      {932, "--pm", "‖", "", "\"‖\" (U+2016)"},
      {932, "--short-date", "d.M.yyyy ¢", "", "\"¢\" (U+00A2)"},
      {932, "--list-key", "£", "", "\"£\" (U+00A3)"},
      {932, "--field-key", "¬", "", "\"¬\" (U+00AC)"},
      {1258, "--field-key", "Tiếng", "", "\"ế\" (U+1EBF)"},
      {1258, "--pm", "Việt", "", "\"ệ\" (U+1EC7)"},
      {932, "--field-key", "～￥", "\x81\x60\x81\x8F", ""},
      {932, "--list-key", "＼ソ", "\x81\x5F\x83\x5C", ""},
      {1258, "--field-key", "Tiêng", "Ti\xEAng", ""},
      {949, "--field-key", "한국", "\xC7\xD1\xB1\xB9", ""},
      {936, "--field-key", "中文", "\xD6\xD0\xCE\xC4", ""},
      {950, "--field-key", "中文", "\xA4\xA4\xA4\xE5", ""},
      {874, "--pm", "บ่าย", "\xBA\xE8\xD2\xC2", ""},
      {1252, "--list-key", "€", "\x80", ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args{"--code-page", std::to_string(c.codePage), c.option, c.typed, "a.lst", "b.lst"};
    const std::string said = c.option + ": the character " + c.refused + " is not in code page " + args[1];
    try {
      const ConversionSettings s = ParseLstconvOptions(args, ConversionSettings{}).settings;
      EXPECT_TRUE(c.refused.empty()) << c.typed << " in " << c.codePage << " was taken";
      const std::string& bytes = c.option == "--pm"         ? s.locale.pmDesignator
                                 : c.option == "--list-key" ? s.keys.listKey
                                                            : s.keys.fieldKey;
      EXPECT_EQ(bytes, c.bytes) << c.typed << " in " << c.codePage;
    } catch (const UsageError& e) {
      if (c.refused.empty()) ADD_FAILURE() << c.typed << " in " << c.codePage << " was refused: " << e.what();
      EXPECT_EQ(std::string(e.what()), said);
    }
  }
}

// lstconv end to end in the lists' code page: the texts typed for a list reach it as the bytes of
// that code page, the user's regional texts as GetLocaleInfoA gives them, on Linux with --code-page
// as on Windows. Under Wine the CTest entries run this suite in several locales (tests/lstconv/
// CMakeLists.txt); a case runs without --code-page where the system's code page is its own.
#ifdef _WIN32
#include <windows.h>
#endif

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CodePageTable.h"
#include "CommaText.h"
#include "ConversionRun.h"
#include "LstconvFixture.h"
#include "TaskLines.h"
#include "TaskList.h"

namespace halvex::test {
namespace {

// The system's ANSI code page: the one lstconv takes when --code-page names none (none on Linux).
unsigned SystemAnsiCodePage() {
#ifdef _WIN32
  return GetACP();
#else
  return 0;
#endif
}

// Version 3 fields of a task at 1 January 2020 with `time` in field 10.
std::vector<std::string> V3AtTime(const std::string& time) {
  std::vector<std::string> fields = V3Fields("Job", "1/1/2020");
  fields[9] = time;
  return fields;
}

// The fraction of a day in field 12 of a converted line, whatever its decimal separator.
double TimeOfDay(const Items& line) {
  std::string text = line.at(11);
  for (char& c : text)
    if (c == ',') c = '.';
  const double value = std::strtod(text.c_str(), nullptr);
  return value - std::floor(value);
}

class LstconvCodePage : public Lstconv {
 protected:
  void SetUp() override {
    Lstconv::SetUp();
#ifndef _WIN32
    // The terminal's character set, which lstconv reads typed texts in: this test chooses it.
    setenv("LC_ALL", "C.UTF-8", 1);
#else
    // The CTest entry's locale, so that a machine without it fails here instead of passing in 1252.
    if (const char* expected = std::getenv("HALVEX_EXPECT_ACP")) {
      ASSERT_EQ(GetACP(), std::strtoul(expected, nullptr, 10)) << "is the entry's locale generated (install-deps)?";
    }
#endif
  }

  // `args` with --code-page `codePage`, and also without it where the system's code page is that
  // one: each run's result goes to `check`.
  template <class Check>
  void ForEachWay(unsigned codePage, const std::vector<std::string>& args, Check check) {
    std::vector<std::vector<std::string>> ways{args};
    ways[0].insert(ways[0].begin(), {"--code-page", std::to_string(codePage)});
    if (SystemAnsiCodePage() == codePage) ways.push_back(args);
    for (const auto& way : ways) {
      std::string joined;
      for (const auto& a : way) joined += " " + a;
      SCOPED_TRACE("lstconv" + joined);
      check(way);
    }
  }
};

TEST_F(LstconvCodePage, KeysTypedAreTheListsBytes) {
  const struct {
    unsigned codePage;
    std::string typed, bytes;
  } cases[] = {
      {1252, "Schlüssel", "Schl\xFCssel"},
      {1250, "Łódź",
       "\xA3\xF3"
       "d\x9F"},
      {1253, "κλειδί", "\xEA\xEB\xE5\xE9\xE4\xDF"},
      {932, "ソ表午前", "\x83\x5C\x95\x5C\x8C\xDF\x91\x4F"},
  };
  for (const auto& c : cases) {
    WriteList(Path("k3.lst"), {V3Line(V3Fields("Job"), c.bytes)});
    WriteList(Path("a.lst"), {V4Line("Job")});
    ForEachWay(c.codePage, {"--list-key", c.typed, "--detect", Path("k3.lst")}, [&](std::vector<std::string> args) {
      const ProgramResult r = Run(args);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, Path("k3.lst") + ": 3.x\n");
    });
    ForEachWay(c.codePage, {"--field-key", c.typed, Path("a.lst"), Path("b.lst")}, [&](std::vector<std::string> args) {
      std::filesystem::remove(Path("b.lst"));
      const ProgramResult r = Run(args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      // Field 23 unscrambles with the code page's bytes of the key, as the engine reads it.
      EXPECT_EQ(ConvertedLines(Path("b.lst"), c.bytes).size(), 1u);
    });
  }
}

TEST_F(LstconvCodePage, MarkersTypedReadTheListsTimes) {
  const struct {
    unsigned codePage;
    std::vector<std::string> args;
    std::string time;  // field 10 as the list holds it
  } cases[] = {
      {1253, {"--pm", "μ.μ.", "--am", "π.μ."}, "6:00 \xEC.\xEC."},
      {1253, {"--pm", "μ.μ."}, "6:00 \xCC.\xCC."},  // Μ.Μ.: letter case ignored in Greek too
      {932, {"--pm", "午後", "--am", "午前"}, "6:00 \x8C\xDF\x8C\xE3"},
      {932, {"--pm", "午後"}, "\x8C\xDF\x8C\xE3 6:00"},
      {1250, {"--pm", "odp."}, "6:00 odp."},
  };
  for (const auto& c : cases) {
    WriteList(Path("a.lst"), {V3Line(V3AtTime(c.time))});
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--short-date", "M/d/yyyy", "--report", Path("r.csv"), Path("a.lst"), Path("b.lst")});
    ForEachWay(c.codePage, args, [&](std::vector<std::string> way) {
      const ProgramResult r = Run(way);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const std::vector<Items> lines = ConvertedLines(Path("b.lst"));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_DOUBLE_EQ(TimeOfDay(lines[0]), 0.75) << "6:00 in the afternoon is 18:00";
      EXPECT_EQ(ReadWholeFile(Path("r.csv")).find(",10,"), std::string::npos) << "field 10 has an event:\n"
                                                                              << ReadWholeFile(Path("r.csv"));
    });
  }
}

// Texts holding ソ, 表 and 午前 (trail bytes 0x5C, 0x5C, 0x4F) beside commas and quotes convert to
// what the core makes of them in code page 932, here and on the other system alike.
TEST_F(LstconvCodePage, DoubleByteTextsConvertAsTheCoreConvertsThem) {
  const CodePage shiftJis = CodePageOf(932);
  const std::vector<std::string> items{"\x83\x5C,\"\x95\x5C\"",
                                       "C:\\\x95\x5C\\\x83\x5C",
                                       "D:\\\x8C\xDF\x91\x4F",
                                       "DAILY",
                                       "TRUE",
                                       "FALSE",
                                       "TRUE",
                                       "FALSE",
                                       "TRUE",
                                       "FALSE",
                                       "*.*",
                                       "44197.75",
                                       "3",
                                       "4",
                                       "-1",
                                       "\x8C\xDF\x91\x4F,",
                                       "\"\x83\x5C\""};
  const std::vector<std::string> lines{JoinCommaText(items, shiftJis)};
  WriteList(Path("a.lst"), lines);
  ConversionSettings settings{{}, {}, 2026, shiftJis};
  const ConvertedList expected = ReadConvertedList(JoinListText(ConvertListLines(ListVersion::kV4, settings, lines)));
  ASSERT_EQ(expected.faults, "");
  ForEachWay(932, {"--decimal-separator", ".", Path("a.lst"), Path("b.lst")}, [&](std::vector<std::string> args) {
    const ProgramResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Items> converted = ConvertedLines(Path("b.lst"));
    ASSERT_EQ(converted.size(), 1u);
    for (std::size_t f = 0; f < 28; ++f)
      if (f != 17 && f != 22) {  // the new GUID and the scrambled field 23 differ from run to run
        EXPECT_EQ(converted[0][f], expected.lines[0][f]) << "field " << f + 1;
      }
  });
}

// A user-defined character, whose lead byte the C library's converters do not know (0xC9 of 949;
// 0xFA and 0x8E of 950), before a comma: the comma ends the field, the list is found to be version
// 4.x and every later field keeps its place, in every line.
TEST_F(LstconvCodePage, UserDefinedCharactersBeforeACommaKeepTheFieldsInPlace) {
  const struct {
    unsigned codePage;
    std::string character;
  } cases[] = {{949, "\xC9\xA1"}, {949, "\xFE\xA1"}, {950, "\xFA\xA1"}, {950, "\x8E\xA1"}, {936, "\xA1\xA1"}};
  WriteList(Path("plain.lst"), {V4Line("Job")});
  ASSERT_EQ(Run({"--code-page", "1252", Path("plain.lst"), Path("plain5.lst")}).exitCode, 0);
  const std::vector<Items> plain = ConvertedLines(Path("plain5.lst"));
  ASSERT_EQ(plain.size(), 1u);
  for (const auto& c : cases) {
    const std::string name = "Job" + c.character;
    // V4Line quotes nothing here: the character stands right before the comma that ends field 1.
    const std::vector<std::string> lines{V4Line(name), V4Line(name)};
    WriteList(Path("a.lst"), lines);
    // The name as the core writes it with Windows' lead bytes (a name outside ASCII goes in quotes).
    const ConvertedList expected = ReadConvertedList(JoinListText(
        ConvertListLines(ListVersion::kV4, ConversionSettings{{}, {}, 2026, ListCodePageOf(c.codePage)}, lines)));
    ASSERT_EQ(expected.lines.size(), 2u);
    ForEachWay(c.codePage, {Path("a.lst"), Path("b.lst")}, [&](std::vector<std::string> args) {
      std::filesystem::remove(Path("b.lst"));
      const ProgramResult r = Run(args);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const std::vector<Items> converted = ConvertedLines(Path("b.lst"));
      ASSERT_EQ(converted.size(), 2u);
      for (const Items& line : converted) {
        EXPECT_EQ(line.at(0), expected.lines[0][0]);
        EXPECT_EQ(line.at(1), "C:\\Data\\" + name);
        ASSERT_EQ(line.size(), plain[0].size());
        for (std::size_t f = 2; f < line.size(); ++f)
          if (f != 17 && f != 22) {  // the new GUID and the scrambled field 23 differ from run to run
            EXPECT_EQ(line[f], plain[0][f]) << "field " << f + 1;
          }
      }
    });
  }
}

TEST_F(LstconvCodePage, ATextTheCodePageCannotHoldIsRefused) {
  WriteList(Path("a.lst"), {V4Line("Job")});
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--code-page", "1252", "--field-key", "Łódź"},
       "--field-key: the character \"Ł\" (U+0141) is not in code page 1252"},
      {{"--code-page", "1253", "--pm", "午後"}, "--pm: the character \"午\" (U+5348) is not in code page 1253"},
#ifndef _WIN32
      {{"--field-key", "Schlüssel"}, "--field-key: \"Schlüssel\" holds characters outside ASCII; give --code-page"},
#endif
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {Path("a.lst"), Path("b.lst")});
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("b.lst"))) << "nothing is written";
  }
}

#ifdef _WIN32
// Without options the markers are the user's regional texts in the user locale's own code page:
// under a Greek user locale on a 1252 system (the CTest entry with LC_MESSAGES=el_GR.UTF-8) the
// list's "μ.μ." is 0xEC 0x2E 0xEC 0x2E, not the 1252 best fit "µ.µ.".
TEST_F(LstconvCodePage, RegionalMarkersAreTheUserLocalesBytes) {
  wchar_t pm[16] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S2359, pm, 16);
  if (std::wstring(pm) != L"μ.μ.") GTEST_SKIP() << "the user locale is not Greek";
  WriteList(Path("a.lst"), {V3Line(V3AtTime("6:00 \xEC.\xEC."))});
  const ProgramResult r = Run({"--report", Path("r.csv"), Path("a.lst"), Path("b.lst")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Items> lines = ConvertedLines(Path("b.lst"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(TimeOfDay(lines[0]), 0.75);
  EXPECT_EQ(ReadWholeFile(Path("r.csv")).find(",10,"), std::string::npos) << ReadWholeFile(Path("r.csv"));
}
#endif

}  // namespace
}  // namespace halvex::test

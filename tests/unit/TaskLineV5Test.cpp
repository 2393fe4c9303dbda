// The version 5 line: 28 items in their text forms, its schedule words and the GUID text.
#include <gtest/gtest.h>

#include <random>

#include "CommaText.h"
#include "GuidText.h"
#include "Scrambler.h"
#include "Settings.h"
#include "TaskLineV5.h"

using namespace halvex;

TEST(TaskLineV5, KindWords) {
  const char* expected[] = {"Once", "Daily", "Weekly", "Monthly", "Timer", "Manually"};
  for (int kind = 0; kind <= 5; ++kind) EXPECT_EQ(KindWord(static_cast<std::uint8_t>(kind)), expected[kind]);
  EXPECT_EQ(KindWord(6), "Once");
  EXPECT_EQ(KindWord(255), "Once");
}

TEST(TaskLineV5, EveryFieldInItsTextForm) {
  TBackUp5 r;
  r.Text1 = "\"C:\\Data\"";
  r.Text2 = "two";
  r.Text3 = "three words";
  r.ScheduleKind = 5;
  r.Flag5 = true;
  r.Flag7 = true;
  r.Flag9 = true;
  r.Text11 = "x,y";
  r.DateTime = 38353.5;
  r.Byte13 = 255;
  r.Byte14 = 0;
  r.Number15 = 4294967295u;
  r.Text16 = "";
  r.Text17 = "17";
  r.Id = "{00000000-0000-0000-0000-000000000000}";
  r.Flag19 = true;
  r.Number21 = -1;
  r.Text23 = "secret";
  r.Flag25 = true;
  r.Number26 = 4294967295u;
  r.Float27 = 0.00001;
  r.Byte28 = 7;

  const std::string line = FormatV5Line(r, kDefaultFieldKey, '.', kSingleByteCodePage);
  const auto items = SplitCommaText(line);
  ASSERT_EQ(items.size(), 28u) << line;
  const std::vector<std::string> expected = {
      "\"C:\\Data\"", "two",        "three words", "Manually", "TRUE",       "FALSE",
      "TRUE",         "FALSE",      "TRUE",        "FALSE",    "x,y",        "38353.5",
      "255",          "0",          "4294967295",  "",         "17",         "{00000000-0000-0000-0000-000000000000}",
      "TRUE",         "",           "-1",          "",         "(field 23)", "",
      "TRUE",         "4294967295", "1E-5",        "7"};
  for (std::size_t i = 0; i < 28; ++i) {
    if (i == 22) continue;
    EXPECT_EQ(items[i], expected[i]) << "field " << i + 1 << " of " << line;
  }
  EXPECT_EQ(Unscramble(items[22], kDefaultFieldKey), "secret") << "field 23 must unscramble with the field key";
  EXPECT_EQ(line.substr(0, 17), "\"\"\"C:\\Data\"\"\",two") << "field 1 keeps its own quotes, doubled";
}

TEST(TaskLineV5, AnEmptyRecordStillGives28ItemsAndAScrambledField23) {
  const std::string line = FormatV5Line(TBackUp5{}, kDefaultFieldKey, '.', kSingleByteCodePage);
  const auto items = SplitCommaText(line);
  ASSERT_EQ(items.size(), 28u) << line;
  EXPECT_EQ(items[0], "");
  EXPECT_EQ(items[11], "0");
  EXPECT_FALSE(items[22].empty());
  EXPECT_EQ(Unscramble(items[22], kDefaultFieldKey), "");
}

TEST(TaskLineV5, ACommaSeparatorPutsRealNumbersInQuotes) {
  TBackUp5 r;
  r.DateTime = 38353.5;
  const std::string line = FormatV5Line(r, kDefaultFieldKey, ',', kSingleByteCodePage);
  EXPECT_NE(line.find(",\"38353,5\","), std::string::npos) << line;
  EXPECT_EQ(SplitCommaText(line).at(11), "38353,5");
}

TEST(GuidText, RegistryFormFromTheStoredLayout) {
  const std::array<std::uint8_t, 16> bytes = {0x61, 0x0C, 0x9F, 0x3A, 0x7E, 0x5B, 0x92, 0x4D,
                                              0xA0, 0xC3, 0x7E, 0x15, 0xB4, 0xF9, 0x6A, 0x28};
  EXPECT_EQ(GuidText(bytes), "{3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A28}");
  for (const char* bad : {"{3a9f0c61-5b7e-4d92-a0c3-7e15b4f96a28}", "3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A28",
                          "{3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A2}", "{3A9F0C61+5B7E-4D92-A0C3-7E15B4F96A28}"})
    EXPECT_FALSE(IsGuidText(bad)) << bad;
}

TEST(GuidText, NewGuidsAreFreshAndWellFormed) {
  const std::string a = NewGuidText();
  const std::string b = NewGuidText();
  EXPECT_TRUE(IsGuidText(a)) << a;
  EXPECT_TRUE(IsGuidText(b)) << b;
  EXPECT_NE(a, b);
}

TEST(TaskLineV5, LineBreaksAndNulInTextsAreWrittenAsBlanks) {
  TBackUp5 r;
  r.Text1 = std::string("a\0b", 3);
  r.Text11 = "two\r\nlines";
  r.Text17 = "x\ny";
  const std::string line = FormatV5Line(r, kDefaultFieldKey, '.', kSingleByteCodePage);
  EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos)
      << "a saved list would break at it: " << line;
  const auto items = SplitCommaText(line);
  ASSERT_EQ(items.size(), 28u) << line;
  EXPECT_EQ(items[0], "a b");
  EXPECT_EQ(items[10], "two  lines");
  EXPECT_EQ(items[16], "x y");
}

// Texts drawn from the bytes the writing rules are about (and a lead byte of code page 932, and a
// byte that follows one as a backslash does in ソ) must come out as the plain rule makes them: each
// CR, LF and NUL made a blank, then quoted as JoinCommaText quotes, in either kind of code page.
TEST(TaskLineV5, TextsAreWrittenAsBlankingThenJoiningWouldWriteThem) {
  static constexpr char kBytes[] = {'"', '"', ',', ' ', '\t', '\r', '\n', '\0', '\x83', '\x5C', 'a'};
  const CodePage pages[] = {kSingleByteCodePage, CodePageOf(932)};
  auto blanked = [](std::string text) {
    for (char& c : text)
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return text;
  };
  std::string TBackUp5::*const texts[] = {&TBackUp5::Text1,  &TBackUp5::Text2,  &TBackUp5::Text3, &TBackUp5::Text11,
                                          &TBackUp5::Text16, &TBackUp5::Text17, &TBackUp5::Id,    &TBackUp5::Text20,
                                          &TBackUp5::Text22, &TBackUp5::Text24};
  std::mt19937 random(5005);
  for (int round = 0; round < 3000; ++round) {
    TBackUp5 r;
    // Mostly plain bytes in some texts, special bytes thick in others; some longer than a scan block.
    for (auto text : texts) {
      const unsigned plainShare = random() % 4;
      (r.*text).resize(random() % 70);
      for (char& c : r.*text) c = random() % 4 < plainShare ? 'x' : kBytes[random() % sizeof kBytes];
    }
    // The items around field 23, which is scrambled differently on each call.
    TBackUp5 b = r;
    for (auto text : texts) b.*text = blanked(b.*text);
    const std::vector<std::string> before23 = {
        b.Text1, b.Text2, b.Text3, "Once", "FALSE",  "FALSE",  "FALSE", "FALSE", "FALSE",  "FALSE", b.Text11,
        "0",     "0",     "0",     "0",    b.Text16, b.Text17, b.Id,    "FALSE", b.Text20, "0",     b.Text22};
    const std::vector<std::string> after23 = {b.Text24, "FALSE", "0", "0", "0"};
    for (const CodePage& page : pages) {
      const std::string line = FormatV5Line(r, kDefaultFieldKey, '.', page);
      const std::string expectedBefore = JoinCommaText(before23, page) + ',';
      const std::string expectedAfter = ',' + JoinCommaText(after23, page);
      const char* pageName = page.doubleByte ? "code page 932" : "a single-byte code page";
      ASSERT_GT(line.size(), expectedBefore.size() + expectedAfter.size())
          << pageName << ": " << testing::PrintToString(line);
      ASSERT_EQ(line.substr(0, expectedBefore.size()), expectedBefore) << "fields 1 to 22 in " << pageName;
      ASSERT_EQ(line.substr(line.size() - expectedAfter.size()), expectedAfter) << "fields 24 to 28 in " << pageName;
    }
  }
}

TEST(TaskLineV5, Field23UnderShortLongAndEmptyKeys) {
  const std::string longKey(300, 'k'), longText(1000, '"');
  struct Case {
    std::string key, text23;
  } cases[] = {{std::string(kDefaultFieldKey), "secret"},
               {longKey, "secret"},
               {std::string(kDefaultFieldKey), longText},
               {"", "x"}};
  for (const Case& c : cases) {
    TBackUp5 r;
    r.Text23 = c.text23;
    const auto items = SplitCommaText(FormatV5Line(r, c.key, '.', kSingleByteCodePage));
    ASSERT_EQ(items.size(), 28u) << "key of " << c.key.size() << " bytes";
    if (c.key.empty())
      EXPECT_EQ(items[22], kEmptyPasswordError) << "an empty key gives the scrambler's error text";
    else
      EXPECT_EQ(Unscramble(items[22], c.key), c.text23)
          << "key of " << c.key.size() << " bytes, text of " << c.text23.size();
    EXPECT_EQ(items[27], "0") << "the items after field 23 are in place";
  }
}

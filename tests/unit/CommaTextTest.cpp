// Comma text: the packing of version 4 and 5 task lines.
#include <gtest/gtest.h>

#include <random>

#include "CommaText.h"

using namespace halvex;
using Items = std::vector<std::string>;
using namespace std::string_literals;

namespace {
std::string Show(const Items& items) {
  std::string s = "[";
  for (const auto& i : items) s += "<" + i + ">";
  return s + "]";
}
}  // namespace

TEST(CommaText, Join) {
  const struct {
    Items items;
    std::string line;
  } cases[] = {
      {{""}, "\"\""},
      {{}, ""},
      {{"", ""}, ","},
      {{"a b", "x\"y", "", "TRUE"}, "\"a b\",\"x\"\"y\",,TRUE"},
      {{"tab\there"}, "\"tab\there\""},
      {{"\"C:\\Data\""}, "\"\"\"C:\\Data\"\"\""},
      {{"a,b", "c"}, "\"a,b\",c"},
      {{"\x01"}, "\"\x01\""},
      {{"\x80\xff", "plain"}, "\x80\xff,plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinCommaText(c.items), c.line) << Show(c.items);
}

TEST(CommaText, Split) {
  const struct {
    std::string line;
    Items items;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"\"\"", {""}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},
      {"a b", {"a", "b"}},
      {"\"a\"b", {"a", "b"}},
      {"ab\"c", {"ab\"c"}},
      {"\"x\"\"y\",z", {"x\"y", "z"}},
      {"  a  ,  b  ", {"a", "b"}},
      {"a\tb", {"a", "b"}},
      {"a,b\0,c"s, {"a", "b"}},
      // An opening quote that never closes runs to the end and keeps its last character.
      {"\"abc", {"abc"}},
      {"x,\"a\"\"b", {"x", "a\"b"}},
      {"\"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.line), c.items) << "line \"" << c.line << "\"";
}

TEST(CommaText, SplitOfJoinGivesTheItemsBack) {
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    Items items(random() % 30);
    for (auto& item : items) {
      item.resize(random() % 12);
      for (auto& c : item) c = static_cast<char>(1 + random() % 255);  // anything but NUL
    }
    EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items) << Show(items);
  }
}

// The scans look at eight bytes at a time: a special byte at any place of a long item, and bytes
// that only look special to the wide test (a NUL-free run of high bytes), must be judged exactly.
TEST(CommaText, SpecialBytesAtEveryPlaceOfALongItem) {
  for (char special : {'"', ',', ' ', '\t', '\x01', '\x20'}) {
    for (std::size_t at = 0; at < 21; ++at) {
      std::string item(21, 'a');
      item[at] = special;
      const std::string line = JoinCommaText({item, "b"});
      EXPECT_EQ(line.front(), '"') << "byte " << int(special) << " at " << at << " must force quotes: " << line;
      EXPECT_EQ(SplitCommaText(line), (std::vector<std::string>{item, "b"})) << "byte " << int(special) << " at " << at;
    }
  }
  const std::string high(19, '\xA1');
  EXPECT_EQ(JoinCommaText({high, "b"}), high + ",b");
  const std::string unquotedWithQuote = "abcdefghij\"klmnopqrstu";
  EXPECT_EQ(SplitCommaText(unquotedWithQuote + ",x"), (std::vector<std::string>{unquotedWithQuote, "x"}));
}

// In a double-byte code page a lead byte takes the byte after it, quote or comma, into its
// character: the lists of a 932 system read and write as that system's programs did, on Linux with
// --code-page 932 as on Windows.
TEST(CommaText, DoubleByteCharactersAreSteppedOverWhole) {
  const CodePage shiftJis = CodePageOf(932);
  ASSERT_TRUE(shiftJis.doubleByte) << "the system cannot convert code page 932";
  const struct {
    std::string line;
    std::vector<std::string> in932, inSingleBytes;
  } splits[] = {
      // ソ, 表 and 午前 end in 0x5C, 0x5C and 0x4F: trail bytes that are no "\" or "O".
      {"\x83\x5C,\"\x95\x5C\"\"\",\x8C\xDF\x91\x4F",
       {"\x83\x5C", "\x95\x5C\"", "\x8C\xDF\x91\x4F"},
       {"\x83\x5C", "\x95\x5C\"", "\x8C\xDF\x91\x4F"}},
      // A lead byte before the closing quote takes it: the quote runs to the end of the line.
      {"\"a\x83\",b", {"a\x83\",b"}, {"a\x83", "b"}},
      // And before a comma, the comma.
      {"a\x83,b", {"a\x83,b"}, {"a\x83", "b"}},
  };
  for (const auto& c : splits) {
    EXPECT_EQ(SplitCommaText(c.line, shiftJis), c.in932) << testing::PrintToString(c.line);
    EXPECT_EQ(SplitCommaText(c.line), c.inSingleBytes) << testing::PrintToString(c.line);
  }
  const struct {
    std::vector<std::string> items;
    std::string in932;
  } joins[] = {
      {{"\x83\x5C", "\x95\x5C,", "\x8C\xDF\x91\x4F\""}, "\x83\x5C,\"\x95\x5C,\",\"\x8C\xDF\x91\x4F\"\"\""},
      // 0x83 0x22 is one character, which needs no quotes.
      {{"\x83\"", "x"}, "\x83\",x"},
  };
  for (const auto& c : joins) {
    EXPECT_EQ(JoinCommaText(c.items, shiftJis), c.in932);
    EXPECT_EQ(SplitCommaText(JoinCommaText(c.items, shiftJis), shiftJis), c.items);
  }
}

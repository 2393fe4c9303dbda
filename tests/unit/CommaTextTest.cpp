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

// The rules of comma text read one byte at a time, as plainly as they can be written: what the
// splitter must give for every line.
Items ReferenceSplit(std::string_view line, const CodePage& page) {
  line = line.substr(0, line.find('\0'));
  const std::size_t n = line.size();
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  auto isBlank = [&](std::size_t i) { return byte(i) >= 1 && byte(i) <= 32; };
  // A character: one byte, or a lead byte of `page` and the byte after it.
  auto character = [&](std::size_t i) { return line.substr(i, page.Leads(byte(i)) && i + 1 < n ? 2 : 1); };
  auto skipBlanks = [&](std::size_t i) {
    while (i < n && isBlank(i)) ++i;
    return i;
  };
  Items items;
  for (std::size_t i = skipBlanks(0); i < n;) {
    std::string item;
    if (line[i] == '"') {
      for (++i; i < n;) {
        if (line.substr(i, 2) == "\"\"") {
          item += '"';
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          break;
        } else {
          item += character(i);
          i += character(i).size();
        }
      }
    } else {
      while (i < n && line[i] != ',' && !isBlank(i)) {
        item += character(i);
        i += character(i).size();
      }
    }
    items.push_back(item);
    i = skipBlanks(i);
    if (i < n && line[i] == ',') {
      if (i + 1 == n) items.emplace_back();
      i = skipBlanks(i + 1);
    }
  }
  return items;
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

// Lines of up to three blocks of the splitter's scan, drawn from the bytes the rules are about (and
// a lead byte of code page 932), against the byte-by-byte reference, with the splitter's buffers
// reused from line to line as a reader reuses them.
TEST(CommaText, SplitsAsTheByteByByteRulesDo) {
  static constexpr char kBytes[] = {'"', '"', '"', ',', ',', ',',    ' ',    '\t',   '\x01', '\0',
                                    'a', 'b', '!', '#', '-', '\x80', '\xA2', '\xAC', '\x83'};
  const CodePage pages[] = {kSingleByteCodePage, CodePageOf(932)};
  std::mt19937 random(4004);
  std::vector<std::string_view> views;
  std::string arena;
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 200, 'x');
    // Mostly plain bytes in some lines, as lists have them; special bytes thick in others.
    const unsigned plainShare = random() % 4;
    for (char& c : line)
      if (random() % 4 >= plainShare) c = kBytes[random() % sizeof kBytes];
    for (const CodePage& page : pages) {
      SplitCommaTextViews(line, views, arena, page);
      ASSERT_EQ(Items(views.begin(), views.end()), ReferenceSplit(line, page))
          << "line " << testing::PrintToString(line) << (page.doubleByte ? " in code page 932" : "");
    }
  }
}

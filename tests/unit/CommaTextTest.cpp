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

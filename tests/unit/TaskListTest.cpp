// Task-list files: cutting bytes into lines, writing them back, and detecting the version.
#include <gtest/gtest.h>

#include "Scrambler.h"
#include "Settings.h"
#include "TaskLines.h"
#include "TaskList.h"

using namespace halvex;
using namespace halvex::test;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(TaskList, CutsBytesIntoLines) {
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"LF then CR adds an empty line", "a\n\rb", {"a", "", "b"}},
      {"CR CR gives an empty line", "a\r\rb", {"a", "", "b"}},
      {"NUL cuts the rest", "a\r\nb\0c\r\nd"s, {"a", "b"}},
      {"NUL at the start", "\0abc"s, {}},
      {"no break after the last line", "a\r\nb", {"a", "b"}},
      {"break at the end adds no empty line", "a\r\n", {"a"}},
      {"empty file", "", {}},
      {"a lone break is one empty line", "\r\n", {""}},
      {"blank lines are kept", "\r\n\r\nx", {"", "", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitListText(c.bytes), c.lines) << c.what;
}

TEST(TaskList, SplittingInChunksGivesTheSameLinesAsAtOnce) {
  const std::string bytes = "one\r\ntwo\rthree\n\rfour\r\n\r\nfive";
  const Lines whole = SplitListText(bytes);
  for (std::size_t chunk = 1; chunk <= bytes.size(); ++chunk) {
    Lines lines;
    LineSplitter splitter;
    auto add = [&](std::string_view line) { lines.emplace_back(line); };
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
      splitter.Feed(std::string_view(bytes).substr(at, chunk), add);
    splitter.Finish(add);
    EXPECT_EQ(lines, whole) << "chunk size " << chunk;
  }
}

TEST(TaskList, SavesEveryLineWithCrLf) {
  EXPECT_EQ(JoinListText({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinListText({}), "");
}

TEST(TaskList, DetectsTheVersionFromTheFirstLine) {
  const std::string key{kDefaultListKey};
  const struct {
    const char* what;
    Lines lines;
    ListVersion version;
  } cases[] = {
      {"no lines", {}, ListVersion::kV5},
      {"scrambled first line", {V3Line({"a", "b"}, key), "whatever"}, ListVersion::kV3},
      {"scrambled under another key", {V3Line({"a", "b"}, "other key")}, ListVersion::kUnknown},
      {"first line unscrambles to the empty text", {Scramble("", key)}, ListVersion::kUnknown},
      {"17 items", {ItemsLine(17), Scramble("x", key)}, ListVersion::kV4},
      {"28 items", {ItemsLine(28)}, ListVersion::kV5},
      {"16 items", {ItemsLine(16)}, ListVersion::kUnknown},
      {"18 items", {ItemsLine(18)}, ListVersion::kUnknown},
      {"0 items", {""}, ListVersion::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectVersion(c.lines, key, kSingleByteCodePage), c.version) << c.what;
}

TEST(TaskList, EmptyListKeyNeverReadsAsVersion3) {
  EXPECT_EQ(DetectVersion({Scramble("a", "k")}, "", kSingleByteCodePage), ListVersion::kUnknown);
}

// The words of task lines: the boolean words of every version, the old schedule words.
#include <gtest/gtest.h>

#include "TaskWords.h"

using namespace halvex;

TEST(TaskWords, WritesTheTwoWords) {
  EXPECT_EQ(BoolToWord(true), "TRUE");
  EXPECT_EQ(BoolToWord(false), "FALSE");
}

TEST(TaskWords, ReadsTrueOnlyForTrueInAnyLetterCase) {
  const struct {
    const char* word;
    bool expected;
  } cases[] = {
      {"TRUE", true}, {"true", true}, {"True", true}, {"tRuE", true},   {"TRUE ", false}, {" TRUE", false},
      {"1", false},   {"yes", false}, {"", false},    {"FALSE", false}, {"TRUEX", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WordToBool(c.word), c.expected) << "word \"" << c.word << "\"";
}

TEST(TaskWords, OldScheduleWords) {
  const struct {
    const char* word;
    std::uint8_t kind;
  } cases[] = {{"ONCE", 0},     {"daily", 1}, {"weekly", 2},  {"Monthly", 3}, {"tImEr", 4},
               {"Manually", 0}, {"", 0},      {" WEEKLY", 0}, {"daily ", 0},  {"WEEKLYX", 0}};
  for (const auto& c : cases) EXPECT_EQ(OldScheduleKindFromWord(c.word), c.kind) << "word \"" << c.word << "\"";
}

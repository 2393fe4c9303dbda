// The boolean words read and written by every task-line format.
#include <gtest/gtest.h>

#include "BoolWords.h"

using namespace halvex;

TEST(BoolWords, WritesTheTwoWords) {
  EXPECT_EQ(BoolToWord(true), "TRUE");
  EXPECT_EQ(BoolToWord(false), "FALSE");
}

TEST(BoolWords, ReadsTrueOnlyForTrueInAnyLetterCase) {
  const struct {
    const char* word;
    bool expected;
  } cases[] = {
      {"TRUE", true}, {"true", true}, {"True", true}, {"tRuE", true},   {"TRUE ", false}, {" TRUE", false},
      {"1", false},   {"yes", false}, {"", false},    {"FALSE", false}, {"TRUEX", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WordToBool(c.word), c.expected) << "word \"" << c.word << "\"";
}

TEST(BoolWords, UpperCasesAsciiLettersOnly) { EXPECT_EQ(AsciiUpper("a-z\xe9\xff"), "A-Z\xe9\xff"); }

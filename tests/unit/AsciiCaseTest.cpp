// ASCII letter case: only a to z and A to Z fold, whatever sits 32 apart from them.
#include <gtest/gtest.h>

#include "AsciiCase.h"

using namespace halvex;

TEST(AsciiCase, UpperCasesAsciiLettersOnly) { EXPECT_EQ(AsciiUpper("a-z{`}\xe9\xff"), "A-Z{`}\xe9\xff"); }

TEST(AsciiCase, SameIgnoringAsciiCase) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"fAlSe", "FALSE", true},   {"abc", "ABC", true},    {"ABC", "abc", true}, {"", "", true},
      {"FALSE ", "FALSE", false}, {"ONCE", "ONCF", false}, {"[", "{", false},    {"@", "`", false},
      {"\xe9", "\xc9", false},    {"a", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same) << "\"" << c.a << "\" and \"" << c.b << "\"";
}

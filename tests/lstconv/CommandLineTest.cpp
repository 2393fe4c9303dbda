// The Windows command-line splitter: the C runtime's quoting and backslash rules, and which
// arguments are wildcards to expand.
#include <gtest/gtest.h>

#include "CommandLine.h"

using namespace halvex;

TEST(CommandLine, SplitsAsTheCRuntimeDoesAndKnowsWhichWildcardsWereQuoted) {
  using Args = std::vector<CommandArgument>;
  const struct {
    const char* line;
    Args expected;
  } cases[] = {
      {"lstconv.exe", {}},
      {"lstconv.exe   ", {}},
      {"lstconv a.lst  b.lst", {{"a.lst"}, {"b.lst"}}},
      {"lstconv\ta.lst\t\"\"", {{"a.lst"}, {""}}},
      // the program name keeps its backslashes and ends at its closing quote
      {"\"C:\\Program Files\\lstconv.exe\" x", {{"x"}}},
      {"\"C:\\a b\\lstconv.exe\"x y", {{"y"}}},
      {"C:\\k\\lstconv.exe \"C:\\a b\\list.lst\"", {{"C:\\a b\\list.lst"}}},
      {"lstconv \"a b\"c d", {{"a bc"}, {"d"}}},
      // backslashes count only before a double quote
      {"lstconv a\\\\b\\ \\\"x\\\\\"y z\"", {{"a\\\\b\\"}, {"\"x\\y z"}}},
      {"lstconv \"a\"\"b\" \"c\"\"\"", {{"a\"b"}, {"c\""}}},
      {"lstconv \"C:\\dir\\\\\" next", {{"C:\\dir\\"}, {"next"}}},
      {"lstconv \"open to the end", {{"open to the end"}}},
      // a wildcard outside quotes is a pattern; inside them it is a name as typed
      {"lstconv --out-dir outd *.lst", {{"--out-dir"}, {"outd"}, {"*.lst", true}}},
      {"lstconv \"*.lst\" a?.lst", {{"*.lst"}, {"a?.lst", true}}},
      {"lstconv \"C:\\my lists\"\\*.lst \"x*\"y", {{"C:\\my lists\\*.lst", true}, {"x*y"}}},
      {"lstconv \u0141\u00f3d\u017a-\u65e5\u672c.lst", {{"\u0141\u00f3d\u017a-\u65e5\u672c.lst"}}},
  };
  for (const auto& c : cases) {
    const Args got = SplitCommandLine(c.line);
    std::string shown;
    for (const CommandArgument& a : got) shown += "[" + a.text + (a.pattern ? "]*" : "]");
    EXPECT_EQ(got, c.expected) << "line: " << c.line << "\ngot: " << shown;
  }
}

// The command-line splitting rules, on raw command lines as the system hands them over.
#include <gtest/gtest.h>

#include "SetupCommandLine.h"

namespace halvex {
namespace {

struct SplitCase {
  const char* commandLine;
  std::vector<std::string> args;
  std::vector<std::string> keepingEmpty;  // the same line with empty quoted arguments kept
};

class SplitArgumentsTest : public ::testing::TestWithParam<SplitCase> {};

std::string Show(const std::vector<std::string>& args) {
  std::string text = "[";
  for (const auto& arg : args) text += (text.size() > 1 ? ", <" : "<") + arg + ">";
  return text + "]";
}

TEST_P(SplitArgumentsTest, FollowsTheRules) {
  const SplitCase& c = GetParam();
  const auto args = SplitArguments(c.commandLine);
  EXPECT_EQ(c.args, args) << "command line " << c.commandLine << ": expected " << Show(c.args) << ", saw "
                          << Show(args);
  const auto kept = SplitArguments(c.commandLine, EmptyQuoted::Keep);
  EXPECT_EQ(c.keepingEmpty, kept) << "command line " << c.commandLine << " keeping empty quoted arguments: expected "
                                  << Show(c.keepingEmpty) << ", saw " << Show(kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitArgumentsTest,
    ::testing::Values(SplitCase{"svcsetup.exe", {}, {}},
                      SplitCase{"\"C:\\Program Files\\Halvex\\svcsetup.exe\" /ISRV bob \"pa ss\"",
                                {"/ISRV", "bob", "pa ss"},
                                {"/ISRV", "bob", "pa ss"}},
                      // Every code from 1 to 32 separates, in runs; other bytes are plain characters.
                      SplitCase{"x.exe \t /isrv\x01\x1f"
                                "bob  \xe9t\xe9 ",
                                {"/isrv", "bob", "\xe9t\xe9"},
                                {"/isrv", "bob", "\xe9t\xe9"}},
                      // A quoted stretch may stand anywhere in an argument; the marks are dropped.
                      SplitCase{"x.exe a\"b c\"d \"e f\"g", {"ab cd", "e fg"}, {"ab cd", "e fg"}},
                      // No escape character: a backslash is kept and the mark still toggles.
                      SplitCase{"x.exe d\\\"e f\\ \"g h\\\\\"", {"d\\e f\\ g", "h\\\\"}, {"d\\e f\\ g", "h\\\\"}},
                      SplitCase{"x.exe \"open to the end", {"open to the end"}, {"open to the end"}},
                      // Empty quoted texts at an argument's start are passed over...
                      SplitCase{"x.exe \"\" pw", {"pw"}, {"", "pw"}},
                      SplitCase{"x.exe /ISRV \"\" \"\" pw", {"/ISRV", "pw"}, {"/ISRV", "", "", "pw"}},
                      SplitCase{"x.exe \"\"abc \"\"\"\"def", {"abc", "def"}, {"abc", "def"}},
                      // ...but not inside one.
                      SplitCase{"x.exe a\"\"b", {"ab"}, {"ab"}}, SplitCase{"x.exe \"\"\"x y\"", {"x y"}, {"x y"}},
                      // The program's own path follows the same rules, blanks and all.
                      SplitCase{"\"C:\\my dir\\x.exe\"/ISRV a", {"a"}, {"a"}},
                      SplitCase{"\"\" x.exe /USRV", {"/USRV"}, {"/USRV"}}));

}  // namespace
}  // namespace halvex

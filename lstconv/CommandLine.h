// A Windows command line split into arguments by the rules of the Microsoft C runtime, remembering
// which arguments hold a wildcard outside double quotes. On Windows the program, not the shell,
// splits the line and expands wildcards, and a wildcard typed in quotes is meant as it stands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

struct CommandArgument {
  std::string text;
  bool pattern = false;  // a "*" or "?" outside double quotes: a file name to expand
  bool operator==(const CommandArgument&) const = default;
};

// The arguments of `commandLine` (the whole line, program name first, as GetCommandLineW gives it),
// without the program name. The program name ends at the first blank, or in double quotes at the
// next double quote. After it, blanks (spaces and tabs) outside double quotes separate arguments;
// a double quote opens or closes a quoted part, and inside one a doubled double quote stands for
// one. 2n backslashes before a double quote stand for n and the quote does its work; 2n+1 stand for
// n and a literal double quote. Other backslashes stand for themselves.
std::vector<CommandArgument> SplitCommandLine(std::string_view commandLine);

}  // namespace halvex

// SplitArguments: the command-line rules that decide which switch runs and what follows it.
#include "SetupCommandLine.h"

namespace halvex {
namespace {

bool IsBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

}  // namespace

std::vector<std::string> SplitArguments(std::string_view commandLine, EmptyQuoted emptyQuoted) {
  std::vector<std::string> args;
  const std::size_t size = commandLine.size();
  std::size_t pos = 0;
  bool programPath = true;  // the first stretch names the program itself
  for (;;) {
    while (pos < size && IsBlank(commandLine[pos])) ++pos;
    const std::size_t start = pos;
    while (pos + 1 < size && commandLine[pos] == '"' && commandLine[pos + 1] == '"') pos += 2;
    // This test comes before the end-of-text test, so an empty pair that closes the command line
    // still counts.
    if (pos > start && (pos == size || IsBlank(commandLine[pos]))) {
      // After the program path, `/ISRV "" pw` yields "/ISRV", "", "pw" with Keep but "/ISRV", "pw"
      // with Skip.
      if (emptyQuoted == EmptyQuoted::Keep && !programPath) args.emplace_back();
      continue;
    }
    if (pos == size) break;

    std::string arg;
    bool quoted = false;
    // A mark toggles quoting even in mid-argument, so `a" b"c` becomes `a bc`, and an unclosed
    // mark takes in everything up to the end of the text.
    for (; pos < size && (quoted || !IsBlank(commandLine[pos])); ++pos) {
      if (commandLine[pos] == '"')
        quoted = !quoted;
      else
        arg += commandLine[pos];
    }
    if (programPath)
      programPath = false;
    else
      args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace halvex

// The command-line splitter: one pass over the line, a character at a time.
#include "CommandLine.h"

namespace halvex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<CommandArgument> SplitCommandLine(std::string_view line) {
  std::size_t at = 0;
  // The program name: no backslash rules, since a path's backslashes are its own.
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    at = close == std::string_view::npos ? line.size() : close + 1;
  }
  while (at < line.size() && !IsBlank(line[at])) ++at;

  std::vector<CommandArgument> arguments;
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size()) return arguments;
    CommandArgument argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
      std::size_t slashes = 0;
      while (at < line.size() && line[at] == '\\') ++slashes, ++at;
      if (at < line.size() && line[at] == '"') {
        argument.text.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          argument.text += '"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
          argument.text += '"';  // "" inside quotes
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
        continue;
      }
      argument.text.append(slashes, '\\');
      if (slashes > 0 || at == line.size()) continue;
      const char c = line[at++];
      if (!quoted && (c == '*' || c == '?')) argument.pattern = true;
      argument.text += c;
    }
    arguments.push_back(std::move(argument));
  }
}

}  // namespace halvex

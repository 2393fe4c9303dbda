// Task-list lines made on the spot for tests: version 3 lines scrambled with the project's own
// scrambler, version 4 and 5 lines as comma texts, and lists of them written to and read from files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace halvex::test {

// A version 3 line: the plain fields joined with "-*-*-" and scrambled under `listKey`. The same
// fields give the same line every time, so a failing test can be rerun as it was.
std::string V3Line(const std::vector<std::string>& fields, std::string_view listKey = kDefaultListKey);
// A readable version 3 task whose field 1 (its name) is `name` and field 3 (its date) is `date`.
std::vector<std::string> V3Fields(const std::string& name, const std::string& date = "12/31/2020");

// A version 4 line of 17 items whose field 1 is `name`.
std::string V4Line(const std::string& name);
// A comma-text line of `count` items.
std::string ItemsLine(int count);

// Writes the lines, each followed by CR LF, to `path`; throws std::runtime_error when it cannot.
void WriteList(const std::string& path, const std::vector<std::string>& lines);
// The lines of a saved list; none when it cannot be read.
std::vector<std::string> ReadList(const std::string& path);

}  // namespace halvex::test

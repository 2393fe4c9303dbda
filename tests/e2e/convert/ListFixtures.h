// Small task lists for the converter's end-to-end tests, made on the spot: version 3 lines
// scrambled with the project's own scrambler, version 4 and 5 lines as comma texts.
#pragma once
#include <string>
#include <vector>

namespace halvex::e2e {

// A version 3 line: the 17 plain fields joined with "-*-*-" and scrambled under `listKey`.
std::string V3Line(const std::vector<std::string>& fields, const std::string& listKey = "Ferry Lane Tulip");
// A readable version 3 task whose field 1 (its name) is `name` and field 3 (its date) is `date`.
std::vector<std::string> V3Fields(const std::string& name, const std::string& date = "12/31/2020");

// A version 4 line of 17 items whose field 1 is `name`.
std::string V4Line(const std::string& name);
// A comma-text line of `count` items.
std::string ItemsLine(int count);

// Writes the lines, each followed by CR LF, to `path`.
void WriteList(const std::string& path, const std::vector<std::string>& lines);
// The lines of a saved list.
std::vector<std::string> ReadList(const std::string& path);

// Checks every line of a saved version 5 list: 28 items, a distinct GUID in field 18, field 23
// unscrambling to empty with `fieldKey`, and field 1 holding the quoted task name of `names`.
// Returns what is wrong in words, or empty when all is right.
std::string CheckV5List(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                        const std::string& fieldKey = "{3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A28}");

}  // namespace halvex::e2e

// Comma text: an ordered list of texts packed into one line, as version 4 and 5 task lines are.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// Items joined with commas; an item holding a double quote, a comma or a byte 1 to 32 is quoted,
// with its double quotes doubled. One empty item gives "" and no items the empty text.
std::string JoinCommaText(const std::vector<std::string>& items);

// The items of a line. A NUL byte ends the line. An item that opens a quote and never closes it
// runs to the end of the line and keeps every character.
std::vector<std::string> SplitCommaText(std::string_view line);

// The same, filling `items` (cleared first) so that a caller in a loop keeps its allocations.
void SplitCommaText(std::string_view line, std::vector<std::string>& items);

}  // namespace halvex

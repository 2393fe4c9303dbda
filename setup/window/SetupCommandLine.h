// Splitting the program's command line into arguments, by the rules the product installer relies on.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// What becomes of an argument written as an empty quoted text ("" standing alone).
enum class EmptyQuoted {
  Skip,  // it vanishes and the next argument moves into its place
  Keep,  // it stays as an empty argument, so the arguments after it keep their positions
};

// The arguments after the program's own path in `commandLine` (the whole command line as UTF-8;
// the rules look only at characters 1 to 32 and the double quotation mark, which UTF-8 never uses
// inside another character, so splitting the UTF-8 splits the system's UTF-16 text the same way):
// runs of characters 1 to 32 separate them; a double quotation mark opens a stretch in which they
// do not, up to the next one; the marks themselves are dropped and nothing escapes them; pairs of
// marks with nothing between them at the very start of an argument are passed over.
std::vector<std::string> SplitArguments(std::string_view commandLine, EmptyQuoted emptyQuoted = EmptyQuoted::Skip);

}  // namespace halvex

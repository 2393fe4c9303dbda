// Comma text: an ordered list of texts packed into one line, as version 4 and 5 task lines are.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace halvex {

// Every function here steps over the double-byte characters of `page` whole.

// Items joined with commas; an item holding a double quote, a comma or a byte 1 to 32 is quoted,
// with its double quotes doubled. One empty item gives "" and no items the empty text.
std::string JoinCommaText(const std::vector<std::string>& items, const CodePage& page = kSingleByteCodePage);

// The most bytes an item takes once written: every byte a doubled quote, and the two quotes.
constexpr std::size_t MaxWrittenItemSize(std::size_t itemSize) { return 2 * itemSize + 2; }

// Writes `item` at `out`, which has room for MaxWrittenItemSize(item.size()) bytes, quoted as
// JoinCommaText quotes it; gives the end of what was written. For writers that size a whole line
// at once.
char* WriteCommaTextItem(char* out, std::string_view item, const CodePage& page);

// Writes `text` as WriteCommaTextItem writes it once each CR, LF and NUL in it is made a blank, for a
// writer whose lines must not break inside an item. `first` is the position of the first comma-text
// special byte or NUL in `text` (FindCommaTextSpecialOrNul), which such a writer looks for anyway to
// copy the usual text as it is; without double-byte characters the bytes before it are not looked
// at again.
char* WriteCommaTextItemBlankingLineEnds(char* out, std::string_view text, std::size_t first, const CodePage& page);

// Appends items one by one to a line with the quoting rules of JoinCommaText, so that a writer of
// many lines builds each one in place without a list of items. (A line of exactly one empty item
// is the one case it cannot know of; JoinCommaText handles it.)
class CommaTextWriter {
 public:
  CommaTextWriter(std::string& line, const CodePage& page) : line_(line), page_(page) {}
  void Item(std::string_view item);
  // An item the caller knows needs no quotes (a boolean word, a whole number): appended as it is.
  void PlainItem(std::string_view item) {
    if (!first_) line_ += ',';
    first_ = false;
    line_ += item;
  }

 private:
  std::string& line_;
  const CodePage& page_;
  bool first_ = true;
};

// The items of a line. A NUL byte ends the line. An item that opens a quote and never closes it
// runs to the end of the line and keeps every character.
std::vector<std::string> SplitCommaText(std::string_view line, const CodePage& page = kSingleByteCodePage);

// The same, filling `items` (resized to the item count) so that a caller in a loop keeps its
// allocations: the strings already in `items` are reused.
void SplitCommaText(std::string_view line, std::vector<std::string>& items, const CodePage& page);

// The same as views: an item is a view of `line`, or of `arena` when doubled quotes had to be
// collapsed. The views are valid while `line` and `arena` are unchanged. For readers of many lines
// that copy each item once into its record.
void SplitCommaTextViews(std::string_view line, std::vector<std::string_view>& items, std::string& arena,
                         const CodePage& page);

}  // namespace halvex

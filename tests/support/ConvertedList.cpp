// Checking a converted list line by line.
#include "ConvertedList.h"

#include <set>

#include "CommaText.h"
#include "GuidText.h"
#include "Scrambler.h"
#include "TaskList.h"

namespace halvex::test {

// Splits a saved list into lines and items and gathers what is wrong as text, going on after a
// fault so that one failing test shows more than the first. ReadConvertedList judges what the
// bytes alone can tell and keeps the lines that have 28 items. CheckConvertedList runs it first,
// then matches the kept lines with the expected names by position.
ConvertedList ReadConvertedList(const std::string& bytes, std::string_view fieldKey) {
  using Items = std::vector<std::string>;
  ConvertedList list;
  std::string& faults = list.faults;
  if (!bytes.empty() && (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n"))
    faults += "the list does not end with CR LF\n";
  std::set<std::string> guids;
  std::size_t number = 0;
  for (const std::string& line : SplitListText(bytes)) {
    const std::string where = "line " + std::to_string(++number) + ": ";
    Items items = SplitCommaText(line);
    // The indexes below reach up to 27, so a line of another length must be left here. It is not
    // added to `lines` either, which keeps every kept line indexable.
    if (items.size() != 28) {
      faults += where + "expected 28 items, saw " + std::to_string(items.size()) + ": " + line + "\n";
      continue;
    }
    if (!IsGuidText(items[17])) faults += where + "field 18 is not a GUID text: " + items[17] + "\n";
    if (!guids.insert(items[17]).second) faults += where + "field 18 repeats an earlier GUID: " + items[17] + "\n";
    const std::string plain = Unscramble(items[22], fieldKey);
    if (!plain.empty()) faults += where + "field 23 should unscramble to the empty text, gave \"" + plain + "\"\n";
    // Index 18 is field 19. Field 23 is compared with itself because its scrambled text was judged
    // above.
    const Items fixed(items.begin() + 18, items.end());
    if (fixed != Items{"FALSE", "", "21", "", items[22], "", "FALSE", "0", "0", "0"})
      faults += where + "fields 19 to 28 are not the fixed values: " + JoinCommaText(fixed) + "\n";
    list.lines.push_back(std::move(items));
  }
  return list;
}

std::string CheckConvertedList(const std::string& bytes, const std::vector<std::string>& names,
                               std::string_view fieldKey) {
  ConvertedList list = ReadConvertedList(bytes, fieldKey);
  // The loop below indexes both lists with one counter, so unequal lengths have to end the check
  // here.
  if (list.lines.size() != names.size())
    return list.faults + "expected " + std::to_string(names.size()) + " lines of 28 items, saw " +
           std::to_string(list.lines.size()) + "\n";
  for (std::size_t i = 0; i < names.size(); ++i)
    if (list.lines[i][0] != "\"" + names[i] + "\"")
      list.faults += "line " + std::to_string(i + 1) + ": expected field 1 \"\"" + names[i] + "\"\", saw " +
                     list.lines[i][0] + "\n";
  return list.faults;
}

}  // namespace halvex::test

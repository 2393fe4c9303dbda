// Making and checking the task lists of the converter's end-to-end tests.
#include "ListFixtures.h"

#include <set>

#include "CommaText.h"
#include "Paths.h"
#include "Scrambler.h"
#include "TaskList.h"

namespace halvex::e2e {

std::string V3Line(const std::vector<std::string>& fields, const std::string& listKey) {
  std::string plain;
  // The separator goes before each field but the first, so {"a", "b"} gives "a-*-*-b", and an
  // empty list leaves the text empty.
  for (std::size_t i = 0; i < fields.size(); ++i) plain += (i ? "-*-*-" : "") + fields[i];
  return Scramble(plain, listKey);
}

// Returns the 17 fields in the order V3Line joins them; `name` also ends the path in field 2.
std::vector<std::string> V3Fields(const std::string& name, const std::string& date) {
  return {name,    "C:\\Data\\" + name,
          date,    "3",
          "4",     "TRUE",
          "FALSE", "WEEKLY",
          "60",    "21:30",
          "FALSE", "TRUE",
          "FALSE", "TRUE",
          "FALSE", "D:\\Backup",
          "notes"};
}

std::string V4Line(const std::string& name) {
  // The empty item 16 holds its place, so that "notes" stays item 17.
  return JoinCommaText({name, "C:\\Data\\" + name, "D:\\Backup", "DAILY", "TRUE", "FALSE", "TRUE", "FALSE", "TRUE",
                        "FALSE", "*.*", "44197.75", "3", "4", "-1", "", "notes"});
}

std::string ItemsLine(int count) {
  std::vector<std::string> items;
  // Numbering starts at 1: a count of 3 gives item1, item2, item3, and 0 gives no items.
  for (int i = 1; i <= count; ++i) items.push_back("item" + std::to_string(i));
  return JoinCommaText(items);
}

void WriteList(const std::string& path, const std::vector<std::string>& lines) {
  WriteFileBytes(path, JoinListText(lines));
}

std::vector<std::string> ReadList(const std::string& path) { return SplitListText(ReadFileBytes(path)); }

std::string CheckV5List(const std::vector<std::string>& lines, const std::vector<std::string>& names,
                        const std::string& fieldKey) {
  // Comes first because the loop indexes `names` by line number.
  if (lines.size() != names.size())
    return "expected " + std::to_string(names.size()) + " lines, saw " + std::to_string(lines.size());
  std::set<std::string> ids;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    const auto items = SplitCommaText(lines[i]);
    // Guards the fixed indexes 17 and 22 used below.
    if (items.size() != 28) return where + "expected 28 items, saw " + std::to_string(items.size());
    // The quotes belong to the value itself: for the name Docs, the split item must still read
    // "Docs" with its quotes.
    if (items[0] != "\"" + names[i] + "\"") return where + "expected field 1 \"\"" + names[i] + "\"\", saw " + items[0];
    // 38 is 32 hex digits, 4 hyphens and 2 braces; testing the size first keeps front() and back()
    // off an empty text.
    if (items[17].size() != 38 || items[17].front() != '{' || items[17].back() != '}')
      return where + "field 18 is not a GUID text: " + items[17];
    // The set outlives each pass, so a GUID is compared with those of all earlier lines.
    if (!ids.insert(items[17]).second) return where + "field 18 repeats the GUID " + items[17];
    const std::string plain = Unscramble(items[22], fieldKey);
    if (!plain.empty()) return where + "field 23 should unscramble to empty, gave \"" + plain + "\"";
  }
  return {};
}

}  // namespace halvex::e2e

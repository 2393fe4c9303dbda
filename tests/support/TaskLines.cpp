// Making the task-list lines of the tests.
#include "TaskLines.h"

#include "CommaText.h"
#include "FileBytes.h"
#include "Scrambler.h"
#include "TaskLineV3.h"
#include "TaskList.h"

namespace halvex::test {

std::string V3Line(const std::vector<std::string>& fields, std::string_view listKey) {
  std::string plain;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) plain += kV3FieldSeparator;
    plain += fields[i];
  }
  return ScrambleWithNumber(plain, listKey, 4711);
}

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
  return JoinCommaText({name, "C:\\Data\\" + name, "D:\\Backup", "DAILY", "TRUE", "FALSE", "TRUE", "FALSE", "TRUE",
                        "FALSE", "*.*", "44197.75", "3", "4", "-1", "", "notes"});
}

std::string ItemsLine(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("item" + std::to_string(i));
  return JoinCommaText(items);
}

void WriteList(const std::string& path, const std::vector<std::string>& lines) {
  WriteFileBytes(path, JoinListText(lines));
}

std::vector<std::string> ReadList(const std::string& path) { return SplitListText(ReadFileBytes(path)); }

}  // namespace halvex::test

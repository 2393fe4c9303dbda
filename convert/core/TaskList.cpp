// Task-list files: lines in, lines out, and the version of the program that wrote them.
#include "TaskList.h"

#include "CommaText.h"
#include "Scrambler.h"

namespace halvex {

std::vector<std::string> SplitListText(std::string_view bytes) {
  std::vector<std::string> lines;
  LineSplitter splitter;
  auto add = [&](std::string_view line) { lines.emplace_back(line); };
  splitter.Feed(bytes, add);
  splitter.Finish(add);
  return lines;
}

std::string JoinListText(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

ListVersion DetectFirstLineVersion(std::string_view firstLine, std::string_view listKey, const CodePage& page) {
  const std::string plain = Unscramble(firstLine, listKey);
  if (!plain.empty() && !IsUnscrambleError(plain)) return ListVersion::kV3;
  switch (SplitCommaText(firstLine, page).size()) {
    case 17: return ListVersion::kV4;
    case 28: return ListVersion::kV5;
    default: return ListVersion::kUnknown;
  }
}

ListVersion DetectVersion(const std::vector<std::string>& lines, std::string_view listKey, const CodePage& page) {
  std::optional<ListVersion> firstLineVersion;
  if (!lines.empty()) firstLineVersion = DetectFirstLineVersion(lines.front(), listKey, page);
  return ListVersionOf(firstLineVersion);
}

}  // namespace halvex

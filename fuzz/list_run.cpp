// Fuzzes a whole list file: loading (at once, and in uneven chunks as a file arrives), version
// detection and the conversion run. Checks that loading follows the rules whatever the chunks,
// that a run fails only at a line of the list with one of its messages, and that every converted
// line splits into 28 items, and that a listener to the reading changes none of the lines read.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommaText.h"
#include "ConversionRun.h"
#include "ConvertError.h"
#include "DateReading.h"
#include "FuzzCheck.h"
#include "ListenerCheck.h"
#include "TaskList.h"

using namespace halvex;

namespace {

std::vector<std::string> LoadInChunks(std::string_view bytes) {
  static constexpr std::size_t kChunkSizes[] = {1, 2, 3, 7, 64, 4096};
  std::vector<std::string> lines;
  LineSplitter splitter;
  auto add = [&](std::string_view line) { lines.emplace_back(line); };
  for (std::size_t i = 0, k = 0; i < bytes.size(); k = (k + 1) % std::size(kChunkSizes)) {
    const std::size_t n = std::min(kChunkSizes[k], bytes.size() - i);
    splitter.Feed(bytes.substr(i, n), add);
    i += n;
  }
  splitter.Finish(add);
  return lines;
}

// The loading rules byte by byte, as plainly as they can be written, against which the fast
// line cutter is checked.
std::vector<std::string> LoadByteByByte(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] != '\0') {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0') line += bytes[i++];
    lines.push_back(line);
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitListText(bytes);
  FuzzCheck(lines == LoadByteByByte(bytes), "loading gave other lines than the rules read byte by byte");
  FuzzCheck(LoadInChunks(bytes) == lines, "loading in chunks gave other lines than loading at once");

  const ConvertKeys keys;
  const ListVersion version = DetectVersion(lines, keys.listKey, kSingleByteCodePage);
  if (!IsConvertible(version)) return 0;

  // The same lines read with and without a listener, line by line: the same records, and the
  // same failure at the same line.
  const ConversionSettings settings{keys, LocaleValues{}, 2026, kSingleByteCodePage};
  ConversionRun unheard(version, settings), heard(version, settings);
  ListenerCheck listener;
  heard.SetListener(&listener);
  TBackUp5 plain, listened;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string plainError = "none", listenedError = "none";
    try {
      unheard.ReadLine(lines[i], plain);
    } catch (const ConvertError& e) {
      plainError = e.what();
    }
    listener.expectedLine = i;
    try {
      heard.ReadLine(lines[i], listened);
    } catch (const ConvertError& e) {
      listenedError = e.what();
    }
    FuzzCheck(plainError == listenedError, "a listener changed whether a line fails");
    if (plainError != "none") break;
    FuzzCheck(TaskMembers(plain) == TaskMembers(listened), "a listener changed a line's task");
  }

  try {
    const std::vector<std::string> converted = ConvertListLines(version, settings, lines);
    FuzzCheck(converted.size() == lines.size(), "a completed run gave another number of lines");
    for (const std::string& line : converted) {
      FuzzCheck(SplitCommaText(line).size() == 28, "a converted line does not split into 28 items");
      // Saved, a NUL would end the list there and a CR or LF would break the line in two.
      FuzzCheck(line.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos,
                "a converted line holds a NUL, CR or LF byte");
    }
  } catch (const ConvertError& e) {
    FuzzCheck(version == ListVersion::kV3, "a version 4 run failed, though version 4 lines never fail");
    FuzzCheck(e.HasLine() && e.LineIndex() < lines.size(), "a failed run names no line of the list");
    const std::string_view message = e.what();
    FuzzCheck(message == kDateTypeMismatchError || message == kDateOverflowError,
              "a run failed with a message other than an unreadable date's");
  }
  return 0;
}

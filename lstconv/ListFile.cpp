// Streaming a list: chunks from FileReader and lines from LineSplitter, each line read into a record
// on this thread and written as a version 5 line by the RecordWriter's thread.
#include "ListFile.h"

#include <memory>
#include <optional>
#include <string_view>

#include "ConversionRun.h"
#include "FileIo.h"
#include "RecordWriter.h"
#include "TaskList.h"

namespace halvex {
namespace {

constexpr std::size_t kChunkSize = 1 << 18;

// Feeds the whole file through `onLine` until the file ends, a NUL ends the text, or `stop`.
template <class OnLine, class Stop>
void ForEachLine(FileReader& reader, OnLine&& onLine, Stop&& stop) {
  const auto chunk = std::make_unique<char[]>(kChunkSize);
  LineSplitter splitter;
  while (!splitter.Ended() && !stop()) {
    const std::size_t n = reader.Read(chunk.get(), kChunkSize);
    if (n == 0) break;
    splitter.Feed(std::string_view(chunk.get(), n), onLine);
  }
  if (!stop()) splitter.Finish(onLine);
}

}  // namespace

const char* VersionName(std::uint8_t version) {
  switch (version) {
    case 3: return "3.x";
    case 4: return "4.x";
    case 5: return "5.x";
    default: return "unknown";
  }
}

std::uint8_t DetectListFile(const std::string& path, std::string_view listKey) {
  FileReader reader(path);
  std::optional<std::uint8_t> version;
  ForEachLine(
      reader, [&](std::string_view line) { if (!version) version = DetectFirstLineVersion(line, listKey); },
      [&] { return version.has_value(); });
  return version.value_or(5);  // a list with no lines
}

ListFileResult ConvertListFile(const std::string& source, const std::string& destination, const ConvertKeys& keys,
                               const LocaleValues& locale, int currentYear, std::size_t batchLines) {
  ListFileResult result;
  std::optional<FileReader> reader(std::in_place, source);
  std::optional<ConversionRun> run;
  std::optional<RecordWriter> writer;
  bool refused = false;      // a version 5 or unknown list
  bool writeFailed = false;  // Finish gives the reason

  auto onLine = [&](std::string_view line) {
    if (!run) {
      result.version = DetectFirstLineVersion(line, keys.listKey);
      if (result.version != 3 && result.version != 4) {
        refused = true;
        return;
      }
      run.emplace(result.version, keys, locale, currentYear);
      writer.emplace(*run, destination, batchLines);
    }
    TBackUp5* record = writer->NextRecord();
    if (!record) {
      writeFailed = true;
      return;
    }
    run->ReadLine(line, *record);
    ++result.lines;
  };
  ForEachLine(*reader, onLine, [&] { return refused || writeFailed; });
  if (!run) {
    if (!refused) result.version = 5;  // a list with no lines
    return result;
  }
  writer->Finish();
  // Windows refuses to rename over a file that is still open, and the source may be the
  // destination: the source is closed first.
  reader.reset();
  writer->Commit();
  return result;
}

}  // namespace halvex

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

// Feeds the whole file through `onLine` until the file ends, a NUL ends the text, or onLine returns
// false; no line reaches it after that, wherever in a chunk it stopped.
template <class OnLine>
void ForEachLine(FileReader& reader, OnLine&& onLine) {
  const auto chunk = std::make_unique<char[]>(kChunkSize);
  LineSplitter splitter;
  while (!splitter.Ended() && !splitter.Stopped()) {
    const std::size_t n = reader.Read(chunk.get(), kChunkSize);
    if (n == 0) break;
    splitter.Feed(std::string_view(chunk.get(), n), onLine);
  }
  splitter.Finish(onLine);
}

}  // namespace

ListVersion DetectListFile(const std::string& path, std::string_view listKey) {
  FileReader reader(path);
  std::optional<ListVersion> version;
  ForEachLine(reader, [&](std::string_view line) {
    version = DetectFirstLineVersion(line, listKey);
    return false;  // the first line decides
  });
  return version.value_or(ListVersion::kV5);  // a list with no lines
}

ListFileResult ConvertListFile(const std::string& source, const std::string& destination, const ConvertKeys& keys,
                               const LocaleValues& locale, int currentYear, std::size_t batchLines) {
  ListFileResult result;
  std::optional<FileReader> reader(std::in_place, source);
  std::optional<ConversionRun> run;
  std::optional<RecordWriter> writer;
  bool refused = false;  // the first line refused the list: no later line may be read

  // False stops the reading: at a refusal, and when writing has failed (Finish gives the reason).
  auto onLine = [&](std::string_view line) {
    if (!run) {
      result.version = DetectFirstLineVersion(line, keys.listKey);
      if (!IsConvertible(result.version)) {
        refused = true;
        return false;
      }
      run.emplace(result.version, keys, locale, currentYear);
      writer.emplace(*run, destination, batchLines);
    }
    TBackUp5* record = writer->NextRecord();
    if (!record) return false;
    run->ReadLine(line, *record);
    ++result.lines;
    return true;
  };
  ForEachLine(*reader, onLine);
  if (!run) {
    if (!refused) result.version = ListVersion::kV5;  // a list with no lines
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

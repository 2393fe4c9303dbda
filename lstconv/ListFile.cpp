// Streaming a list: chunks from FileReader and lines from LineSplitter, each line read into a record
// on this thread and written as a version 5 line by the RecordWriter's thread.
#include "ListFile.h"

#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "ConversionRun.h"
#include "ConvertError.h"
#include "Destination.h"
#include "FileIo.h"
#include "RecordWriter.h"
#include "TaskList.h"

namespace halvex {
namespace {

// Where a NUL ended a list: `lines` lines were passed on, the last of them cut when `cutLineHadText`.
struct NulCut {
  bool found = false;
  bool cutLineHadText = false;
  std::uint64_t bytesIgnored = 0;  // counted only when asked, since it reads the rest of the file
};

// Feeds the whole file through `onLine` until the file ends, a NUL ends the text, or onLine returns
// false; no line reaches it after that, wherever in a chunk it stopped.
template <class OnLine>
NulCut ForEachLine(FileReader& reader, OnLine&& onLine, bool countIgnored = false) {
  // Not zeroed: a batch of short lists would spend more on clearing it than on reading them.
  const auto chunk = std::make_unique_for_overwrite<char[]>(kListFileChunkSize);
  LineSplitter splitter;
  while (!splitter.Ended() && !splitter.Stopped()) {
    const std::size_t n = reader.Read(chunk.get(), kListFileChunkSize);
    if (n == 0) break;
    splitter.Feed(std::string_view(chunk.get(), n), onLine);
  }
  splitter.Finish(onLine);
  NulCut cut;
  if (!splitter.Ended() || splitter.Stopped()) return cut;
  cut.found = true;
  cut.cutLineHadText = splitter.CutLineHadText();
  cut.bytesIgnored = splitter.BytesAfterNul();
  if (countIgnored)
    while (const std::size_t n = reader.Read(chunk.get(), kListFileChunkSize)) cut.bytesIgnored += n;
  return cut;
}

// Counts the events on their way to the caller's listener, for --strict.
class EventCounter final : public ReadListener {
 public:
  explicit EventCounter(ReadListener* next) : next_(next) {}
  void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) override {
    ++count_;
    if (next_) next_->OnReadEvent(lineIndex, event, field, text);
  }
  std::size_t Count() const { return count_; }

 private:
  ReadListener* next_;
  std::size_t count_ = 0;
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Fails the conversion when the source is no longer what was opened: written, saved over, removed.
void CheckSource(const std::string& source, const std::optional<FileState>& opened,
                 const std::function<void(SourceCheck)>& beforeSourceCheck, SourceCheck when) {
  if (!opened) return;  // a stream
  if (beforeSourceCheck) beforeSourceCheck(when);
  if (CurrentFileState(source) != opened) throw ConvertError(ConvertErrorKind::kOther, kSourceChanged);
}

}  // namespace

ListVersion DetectListFile(const std::string& path, std::string_view listKey, const CodePage& page) {
  FileReader reader(path);
  std::optional<ListVersion> version;
  ForEachLine(reader, [&](std::string_view line) {
    version = DetectFirstLineVersion(line, listKey, page);
    return false;  // the first line decides
  });
  return ListVersionOf(version);
}

void ConvertedList::Replace() {
  file_->Commit([&] { CheckSource(source_, opened_, beforeSourceCheck_, SourceCheck::kBeforeReplace); });
  result.notKept = file_->NotKept();
  file_.reset();
}

ListFileResult ConvertListFile(const std::string& source, const std::string& destination,
                               const ConversionSettings& settings, std::size_t batchLines, const ReadChecks& checks) {
  ConvertedList list = ConvertListFileUnreplaced(source, destination, settings, batchLines, checks);
  if (list.Waiting()) list.Replace();
  return list.result;
}

ConvertedList ConvertListFileUnreplaced(const std::string& source, const std::string& destination,
                                        const ConversionSettings& settings, std::size_t batchLines,
                                        const ReadChecks& checks, SpareRecords* spare, const FileCalls& calls) {
  ConvertedList converted;
  ListFileResult& result = converted.result;
  EventCounter counter(checks.listener);
  ReadListener* const listener = checks.strict ? &counter : checks.listener;
  TBackUp5 unwritten;  // under --strict, once a line was reported: reading goes on, writing not
  std::size_t linesRead = 0;
  std::optional<FileReader> reader(std::in_place, source);
  std::optional<ConversionRun> run;
  std::optional<RecordWriter> writer;
  std::optional<ListVersion> firstLineVersion;  // none: the list has no lines

  // False stops the reading: at a refusal, and when writing has failed (Finish gives the reason).
  auto onLine = [&](std::string_view line) {
    if (!run) {
      firstLineVersion = DetectFirstLineVersion(line, settings.keys.listKey, settings.listCodePage);
      result.version = *firstLineVersion;
      // A list that its first line refuses is read no further.
      if (!IsConvertible(result.version)) return false;
      run.emplace(result.version, settings);
      run->SetListener(listener);
      writer.emplace(*run, OpenDestination(destination, calls), destination, batchLines, spare);
      // Converted as it stands, the mark goes into the first task's first field.
      if (listener && line.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        listener->OnReadEvent(0, ReadEvent::kByteOrderMark, 1, {});
    }
    TBackUp5* record = writer ? writer->NextRecord() : &unwritten;
    if (!record) return false;  // the writer failed; Finish gives the reason
    run->ReadLine(line, *record);
    ++linesRead;
    if (!writer) return true;
    ++result.lines;
    // The temporary file goes at once; the rest is read only to be heard.
    if (checks.strict && counter.Count() > 0) writer.reset();
    return true;
  };
  NulCut cut;
  try {
    cut = ForEachLine(*reader, onLine, listener != nullptr);
  } catch (const std::bad_alloc&) {
    // A line longer than the memory left (the splitter holds a whole line).
    throw ConvertError("out of memory", linesRead);
  }
  const auto tellCut = [&] {
    if (!cut.found || !listener) return;
    const std::string ignored = std::to_string(cut.bytesIgnored) + " bytes after it ignored";
    listener->OnReadEvent(cut.cutLineHadText ? linesRead - 1 : linesRead, ReadEvent::kCutAtNul, 0, ignored);
  };
  if (!run) {
    result.version = ListVersionOf(firstLineVersion);
    // A NUL before the first line leaves no line, which the window takes for a 5.x list; the
    // bytes after it are still a list that a script must not take for converted.
    if (!firstLineVersion) {
      tellCut();
      if (checks.strict && counter.Count() > 0) throw ConvertError(kStrictRefusal);
    }
    return converted;
  }
  tellCut();
  const std::optional<FileState> opened = reader->OpenedState();
  CheckSource(source, opened, checks.beforeSourceCheck, SourceCheck::kAllRead);
  if (checks.strict && counter.Count() > 0) {
    writer.reset();
    throw ConvertError(kStrictRefusal);
  }
  writer->Finish();
  // Windows refuses to rename over a file that is still open, and the source may be the
  // destination: the source is closed before Replace.
  reader.reset();
  converted.file_.emplace(writer->TakeFile());
  converted.source_ = source;
  converted.opened_ = opened;
  converted.beforeSourceCheck_ = checks.beforeSourceCheck;
  return converted;
}

}  // namespace halvex

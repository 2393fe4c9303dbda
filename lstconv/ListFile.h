// One list file through lstconv: its version from the first line, or its conversion streamed from
// the source to a destination that is replaced only when complete.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "FileIo.h"
#include "ListVersion.h"
#include "ReadListener.h"
#include "RecordWriter.h"
#include "Settings.h"

namespace halvex {

// A list file is read this many bytes at a time: small enough that what was read is still in the
// processor's cache when its lines are converted.
inline constexpr std::size_t kListFileChunkSize = std::size_t{1} << 16;

// The version of a list file judged by its first line (5.x for an empty file). Reads only as far
// as the first line ends. Throws ConvertError when the file cannot be read.
ListVersion DetectListFile(const std::string& path, std::string_view listKey, const CodePage& page);

struct ListFileResult {
  ListVersion version = ListVersion::kUnknown;  // the version detected; only 3.x and 4.x are converted
  std::size_t lines = 0;                        // lines written to the destination
  std::string notKept;                          // what the replaced destination had that it could not keep, and why
};

// The moments at which a conversion makes sure that its source has not changed.
enum class SourceCheck {
  kAllRead,        // the last byte was read
  kBeforeReplace,  // the destination is about to be replaced
};

// What a conversion tells about its reading, and whether anything told refuses the list.
struct ReadChecks {
  ReadListener* listener = nullptr;  // every event, with lines counted from 0
  bool strict = false;               // any event: nothing is written and kStrictRefusal is thrown
  // Runs just before each check of the source: where the tests change a source at a known moment
  // rather than racing the conversion.
  std::function<void(SourceCheck)> beforeSourceCheck;
};

// The message of a list that --strict refuses.
inline constexpr const char* kStrictRefusal = "not converted: --strict refuses a list whose reading was reported";
// The message of a source that was written, replaced or removed during its conversion.
inline constexpr const char* kSourceChanged = "changed while it was converted; not converted";

// A list converted into its temporary file, its destination not yet replaced: a batch holds its
// lists so until a group of them can reach the disk together.
class ConvertedList {
 public:
  ListFileResult result;

  // Nothing to replace: the list was refused by its first line.
  bool Waiting() const { return file_.has_value(); }
  // The folder in which Replace names the file (links followed); empty for a stream.
  std::string Folder() const { return file_ ? file_->Folder() : std::string(); }
  // As AtomicFileWriter's: the group's write-back started, then each waited for.
  void StartWriteBack() { file_->StartWriteBack(); }
  void MakeDurable() { file_->MakeDurable(); }
  // Makes sure once more that the source has not changed, then moves the file over the
  // destination and sets result.notKept. Throws ConvertError as ConvertListFile does, and then
  // the destination is as it was.
  void Replace();

 private:
  friend ConvertedList ConvertListFileUnreplaced(const std::string&, const std::string&, const ConversionSettings&,
                                                 std::size_t, const ReadChecks&, SpareRecords*, const FileCalls&);
  std::optional<AtomicFileWriter> file_;
  std::string source_;
  std::optional<FileState> opened_;  // the source's state when it was opened; none for a stream
  std::function<void(SourceCheck)> beforeSourceCheck_;
};

// ConvertListFile up to the replacing of the destination, which the result's Replace does. The
// records of `spare`, if given, are filled again (a batch passes the same one for every list);
// `calls` make the destination durable.
ConvertedList ConvertListFileUnreplaced(const std::string& source, const std::string& destination,
                                        const ConversionSettings& settings,
                                        std::size_t batchLines = RecordWriter::kDefaultBatchLines,
                                        const ReadChecks& checks = {}, SpareRecords* spare = nullptr,
                                        const FileCalls& calls = SystemFileCalls());

// Converts `source` into `destination` (which may be the same file) in one pass with flat memory.
// A list that its first line refuses (5.x or unknown) is left alone and nothing is written. Throws ConvertError on a
// failure (carrying the line for a line that cannot be converted); the destination is then as it
// was and no temporary file remains. Lines are written in batches of `batchLines` by a second thread.
// A source file (not a stream) that changes between its opening and the replacing of the
// destination fails with kSourceChanged: its conversion would hold the old text, and lose the new
// one when it is converted in place. Memory running out fails the file at its line.
// Under `checks.strict` the list is still read to its end, so that the listener hears every event.
ListFileResult ConvertListFile(const std::string& source, const std::string& destination,
                               const ConversionSettings& settings,
                               std::size_t batchLines = RecordWriter::kDefaultBatchLines,
                               const ReadChecks& checks = {});

}  // namespace halvex

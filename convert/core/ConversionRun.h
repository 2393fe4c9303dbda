// The conversion run: every line of a version 3 or 4 list read, mapped and written as a version 5
// line, by one loop that every front end shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ListVersion.h"
#include "ReadListener.h"
#include "Settings.h"
#include "TaskLineV3.h"
#include "TaskLineV4.h"
#include "TaskLineV5.h"

namespace halvex {

// One run over one list. The old-version record and the TBackUp5 are made once, empty, when the
// run is constructed and are never cleared between lines: a field that a line leaves unread keeps
// the value of the line before, as the stored formats require.
class ConversionRun {
 public:
  // `version` is 3.x or 4.x (a version that IsConvertible); anything else throws
  // std::invalid_argument.
  ConversionRun(ListVersion version, ConversionSettings settings);

  // Converts the next stored line of the list into its version 5 line. Throws ConvertError
  // carrying the line's index (lines counted from 0 since the run began) when a version 3 date
  // cannot be read or no new task identifier can be made.
  std::string ConvertLine(std::string_view line);

  // The fast path, in two halves so that a caller may read on one thread and write on another.
  // ReadLine reads the next line into `record` (every member set but the Id) and throws as
  // ConvertLine does for a date. AppendRecord gives a record that ReadLine filled its new Id, drawn
  // now as field 23's scramble number is, and appends its version 5 line to `text`, whose buffer
  // the caller reuses; it throws ConvertError, without a line, when no new Id can be made. It only
  // reads the run's settings, so it may run beside ReadLine, and the writing thread then draws
  // the GUIDs too.
  void ReadLine(std::string_view line, TBackUp5& record);
  void AppendRecord(TBackUp5& record, std::string& text) const;

  // Tells `listener` (null: no one) what reading does to each line from now on, on the thread that
  // reads. The lines converted are the same either way.
  void SetListener(ReadListener* listener) { listener_ = listener; }

  // How many lines this run has converted so far.
  std::size_t LinesDone() const { return linesDone_; }
  ListVersion Version() const { return version_; }

 private:
  void ReadOne(std::string_view line, TBackUp5& record);
  void ReportBlankedTexts(std::string_view source, const LineReporter& report);

  ListVersion version_;
  ConversionSettings settings_;
  TBackUp3 v3_;
  TBackUp4 v4_;
  TBackUp5 v5_;
  std::string plain_;        // the unscrambled version 3 line
  V4LineScratch v4Scratch_;  // the comma-text items of a version 4 line
  std::size_t linesDone_ = 0;
  ReadListener* listener_ = nullptr;
  bool textsHaveLineEnds_ = false;  // the record's texts, as the last line reported them
};

// Converts a whole list, with a run of its own, into a new list of version 5 lines; `lines` is
// left as it was. Throws ConvertError carrying the index of the failing line within `lines`.
std::vector<std::string> ConvertListLines(ListVersion version, const ConversionSettings& settings,
                                          const std::vector<std::string>& lines);

}  // namespace halvex

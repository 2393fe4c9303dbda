// lstconv's account of what reading did to each line: a CSV record per event into a report file
// (or standard error), or else a one-line summary per source file on standard error.
#pragma once
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "ReadListener.h"

namespace halvex {

class EventReport {
 public:
  // `reportPath` empty: no records, and a summary per file with events unless `quiet`. "-": the
  // records go to standard error. Throws ConvertError when the report file cannot be created.
  EventReport(const std::string& reportPath, bool quiet);
  ~EventReport();
  EventReport(const EventReport&) = delete;
  EventReport& operator=(const EventReport&) = delete;

  // The listener for the lines of `source`, until EndFile.
  ReadListener& BeginFile(const std::string& source);
  // Writes out the file's records, or prints its summary. False when the report could not be
  // written (a full disk, say).
  bool EndFile();

  const std::string& Path() const { return path_; }

 private:
  class FileListener final : public ReadListener {
   public:
    explicit FileListener(EventReport& owner) : owner_(owner) {}
    void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) override;

   private:
    EventReport& owner_;
  };

  void Flush();

  std::string path_;
  std::FILE* out_ = nullptr;  // null: no records, only summaries
  bool ownsOut_ = false;
  bool quiet_ = false;
  bool failed_ = false;
  std::string pending_;  // records not yet written
  std::string source_;
  std::array<std::size_t, kReadEventCount> lines_{};     // the lines with each kind of event
  std::array<std::size_t, kReadEventCount> lastLine_{};  // 1 + the last line counted for each kind
  FileListener listener_{*this};
};

// The summary of a file's events, "3 lines carried over, 1 text cut at a NUL", from the number of
// lines with each kind of event; empty when there are none.
std::string EventSummary(const std::array<std::size_t, kReadEventCount>& lines);

// One CSV field as RFC 4180 writes it: in double quotes, doubled inside, when it holds a comma,
// a double quote, a CR or an LF.
void AppendCsvField(std::string& out, std::string_view value);

// A line's text as a report shows it: bytes below 32 and 127 as \xNN, all else as it is.
std::string ShowControlBytes(std::string_view text);

}  // namespace halvex

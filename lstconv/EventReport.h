// lstconv's account of what reading did to each line: a CSV record per event into a report file
// (or standard error), or else a one-line summary per source file on standard error. The report is
// UTF-8 with CR LF line ends on both builds, a file's with a byte-order mark, and the list text it
// quotes decoded from the lists' code page (ShowListText). A report file
// is written as a list is: into a temporary file that replaces it only once the run is complete, so
// a failed or interrupted run leaves the old report as it was.
#pragma once
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "FileIo.h"
#include "ReadListener.h"

namespace halvex {

class EventReport {
 public:
  // `reportPath` empty: no records, and a summary per file with events unless `quiet`. "-": the
  // records go to standard error. Throws ConvertError when the report file cannot be created.
  // `codePage` is the lists' code page, from which the list text quoted is decoded.
  // `calls` make the report file durable.
  EventReport(const std::string& reportPath, bool quiet, unsigned codePage, const FileCalls& calls = SystemFileCalls());
  EventReport(const EventReport&) = delete;
  EventReport& operator=(const EventReport&) = delete;

  // The listener for the lines of `source`, until EndFile.
  ReadListener& BeginFile(const std::string& source);
  // Writes out the file's records, or prints its summary. False when the report could not be
  // written (a full disk, say): Failure() says why, and the report file will not be replaced.
  bool EndFile();
  // At the end of the run: the complete report replaces the report file, and its folder is synced.
  // False when it cannot.
  bool Finish();

  const std::string& Path() const { return path_; }
  // Why the report could not be written, with the system's reason.
  const std::string& Failure() const { return failure_; }
  // What the replaced report file had that could not be kept, as AtomicFileWriter::NotKept says.
  const std::string& NotKept() const;

 private:
  class FileListener final : public ReadListener {
   public:
    explicit FileListener(EventReport& owner) : owner_(owner) {}
    void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) override;

   private:
    EventReport& owner_;
  };

  void Flush();
  void Fail(const std::string& why);

  std::string path_;
  const FileCalls& calls_;
  std::optional<AtomicFileWriter> file_;  // a report file; reset when writing it failed
  bool toStandardError_ = false;          // --report -
  bool records_ = false;                  // records are written, not summaries
  bool quiet_ = false;
  unsigned codePage_ = 0;
  std::string failure_;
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
// a double quote, a CR or an LF, or when it begins with =, +, -, @, a tab or a CR, which then
// also get a ' before them so that a spreadsheet takes the cell as text, not as a formula.
void AppendCsvField(std::string& out, std::string_view value);

// A list's text as the report shows it, in UTF-8: decoded by ListTextShown, with every character
// that is a control once decoded (C0, DEL, C1) and every byte that nothing decoded as \xNN.
std::string ShowListText(std::string_view text, unsigned codePage);

}  // namespace halvex

// The report: records gathered in memory and written a block at a time, so that a list with an
// event on every line costs one write per 64 KiB, not one per line.
#include "EventReport.h"

#include <cerrno>

#include "ConvertError.h"
#include "ErrorText.h"
#include "LstconvPlatform.h"

namespace halvex {
namespace {

constexpr std::size_t kFlushSize = 64 << 10;
constexpr std::string_view kHeader = "source,line,event,field,text\n";

// How the summary names each kind of event, for one line and for many.
struct SummaryWords {
  std::string_view one;
  std::string_view many;
};
constexpr SummaryWords kSummaryWords[kReadEventCount] = {
    {"line did not unscramble", "lines did not unscramble"},
    {"line read with a default", "lines read with a default"},
    {"line carried over", "lines carried over"},
    {"line stopped early", "lines stopped early"},
    {"empty line repeated a task", "empty lines repeated a task"},
    {"text cut at a NUL", "texts cut at a NUL"},
    {"line with a CR, LF or NUL written as a blank", "lines with a CR, LF or NUL written as a blank"},
    {"UTF-8 byte-order mark read as text", "UTF-8 byte-order marks read as text"},
};

}  // namespace

std::string EventSummary(const std::array<std::size_t, kReadEventCount>& lines) {
  std::string summary;
  for (int kind = 0; kind < kReadEventCount; ++kind) {
    const std::size_t n = lines[kind];
    if (n == 0) continue;
    if (!summary.empty()) summary += ", ";
    summary += std::to_string(n);
    summary += ' ';
    summary += n == 1 ? kSummaryWords[kind].one : kSummaryWords[kind].many;
  }
  return summary;
}

void AppendCsvField(std::string& out, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string ShowControlBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

EventReport::EventReport(const std::string& reportPath, bool quiet, unsigned codePage)
    : path_(reportPath), quiet_(quiet), codePage_(codePage) {
  if (reportPath.empty()) return;
  records_ = true;
  if (reportPath == "-") {
    toStandardError_ = true;
  } else {
    try {
      file_.emplace(reportPath);
    } catch (const ConvertError& e) {
      throw ConvertError(ConvertErrorKind::kCreate, "Cannot create the report \"" + reportPath + "\"", e.Reason());
    }
  }
  // Written with the first file's records: a source that standard error writes into fails
  // before anything reaches it.
  pending_ = kHeader;
}

const std::string& EventReport::NotKept() const {
  static const std::string kNothing;
  return file_ ? file_->NotKept() : kNothing;
}

void EventReport::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = "Cannot write the report \"" + path_ + "\"" + (why.empty() ? "" : ". " + why);
  file_.reset();  // the temporary file goes; the old report stays
}

ReadListener& EventReport::BeginFile(const std::string& source) {
  source_ = source;
  lines_.fill(0);
  lastLine_.fill(0);
  return listener_;
}

void EventReport::FileListener::OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) {
  EventReport& r = owner_;
  const auto kind = static_cast<std::size_t>(event);
  // Events arrive line by line, so a line is counted once per kind.
  if (r.lastLine_[kind] != lineIndex + 1) {
    r.lastLine_[kind] = lineIndex + 1;
    ++r.lines_[kind];
  }
  if (!r.records_) return;
  std::string& out = r.pending_;
  AppendCsvField(out, r.source_);
  out += ',';
  out += std::to_string(lineIndex + 1);
  out += ',';
  out += ReadEventName(event);
  out += ',';
  if (field > 0) out += std::to_string(field);
  out += ',';
  AppendCsvField(out, ListTextShown(ShowControlBytes(text), r.codePage_));
  out += '\n';
  if (out.size() >= kFlushSize) r.Flush();
}

void EventReport::Flush() {
  if (pending_.empty()) return;
  if (toStandardError_) {
    if (!WriteText(StandardStream::kError, pending_)) Fail(ErrnoText(errno));
  } else if (file_) {
    try {
      file_->Write(pending_);
    } catch (const ConvertError& e) {
      Fail(e.Reason());
    }
  }
  pending_.clear();
}

bool EventReport::EndFile() {
  if (records_) {
    Flush();
    if (toStandardError_ && std::fflush(stderr) != 0) Fail(ErrnoText(errno));
  } else if (!quiet_) {
    const std::string summary = EventSummary(lines_);
    if (!summary.empty())
      WriteText(StandardStream::kError, "lstconv: " + source_ + ": " + summary + "; see --report\n");
  }
  return failure_.empty();
}

bool EventReport::Finish() {
  if (!file_) return failure_.empty();
  Flush();
  if (!file_) return false;
  try {
    file_->Commit();
  } catch (const ConvertError& e) {
    Fail(e.Reason());
    return false;
  }
  return true;
}

}  // namespace halvex

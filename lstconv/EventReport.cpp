// The report: records gathered in memory and written a block at a time, so that a list with an
// event on every line costs one write per 64 KiB, not one per line.
#include "EventReport.h"

#include <cerrno>

#include "ConvertError.h"
#include "Destination.h"
#include "ErrorText.h"
#include "InterruptionsHeld.h"
#include "LstconvPlatform.h"
#include "Messages.h"

namespace halvex {
namespace {

constexpr std::size_t kFlushSize = 64 << 10;
// CR LF ends every record, as RFC 4180 has it, on both builds.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeader = "source,line,event,field,text\r\n";
// Before the header of a report file: spreadsheets that open UTF-8 without it read the text in
// the system's ANSI code page. A stream gets none, so that `cut` and the like read it as they are.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
  // A cell that begins like a formula is run by a spreadsheet that opens the report; a leading
  // ' makes it text (OWASP's advice against CSV injection).
  const bool formula = !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
  if (!formula && value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  if (formula) out += '\'';
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned value) {
  out += "\\x";
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

// The length of the UTF-8 sequence at the start of `text` and the character it holds; 0 when it
// is no valid sequence.
std::size_t Utf8Character(std::string_view text, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  character = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kShortest[length] || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)) return 0;
  return length;
}

// Decoded list text, a C1 control (a byte its code page leaves undefined decodes to the one of
// the same number) and any byte that is no UTF-8 (one that nothing decoded) as \xNN.
void AppendDecoded(std::string& out, std::string_view decoded) {
  while (!decoded.empty()) {
    char32_t character = 0;
    const std::size_t length = Utf8Character(decoded, character);
    if (length == 0) {
      AppendHexByte(out, static_cast<unsigned char>(decoded[0]));
      decoded.remove_prefix(1);
      continue;
    }
    if (character >= 0x80 && character < 0xA0)
      AppendHexByte(out, static_cast<unsigned>(character));
    else
      out += decoded.substr(0, length);
    decoded.remove_prefix(length);
  }
}

bool IsC0OrDelete(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace

std::string ShowListText(std::string_view text, unsigned codePage) {
  std::string shown;
  shown.reserve(text.size());
  // C0 bytes and DEL are the same character in every code page and never part of a longer one,
  // so the text is decoded in the runs between them: none of them becomes the second byte of a
  // character, and none of their escapes either.
  while (!text.empty()) {
    if (IsC0OrDelete(text.front())) {
      AppendHexByte(shown, static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    std::size_t run = 1;
    while (run < text.size() && !IsC0OrDelete(text[run])) ++run;
    AppendDecoded(shown, ListTextShown(text.substr(0, run), codePage));
    text.remove_prefix(run);
  }
  return shown;
}

EventReport::EventReport(const std::string& reportPath, bool quiet, unsigned codePage, const FileCalls& calls)
    : path_(reportPath), calls_(calls), quiet_(quiet), codePage_(codePage) {
  if (reportPath.empty()) return;
  records_ = true;
  if (reportPath == kStandardStream) {
    toStandardError_ = true;
  } else {
    try {
      file_.emplace(reportPath, kTemporaryPrefix, calls);
      // Before any list is read, not when the finished report is renamed to it.
      ProveNameCanBeMade(reportPath);
    } catch (const ConvertError& e) {
      throw ConvertError(ConvertErrorKind::kCreate, "cannot create \"" + reportPath + "\"", e.Reason());
    }
  }
  // Written with the first file's records: a source that standard error writes into fails
  // before anything reaches it.
  if (!toStandardError_) pending_ = kByteOrderMark;
  pending_ += kHeader;
}

const std::string& EventReport::NotKept() const {
  static const std::string kNothing;
  return file_ ? file_->NotKept() : kNothing;
}

void EventReport::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = "cannot write the report \"" + path_ + "\"" + (why.empty() ? "" : ". " + why);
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
  AppendCsvField(out, ShowListText(text, r.codePage_));
  out += kLineEnd;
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
    if (!summary.empty()) Report(source_, summary + "; see --report");
  }
  return failure_.empty();
}

bool EventReport::Finish() {
  if (!file_) return failure_.empty();
  Flush();
  if (!file_) return false;
  // The report is done once its name, too, survives a power cut; a signal waits until then.
  const InterruptionsHeld held;
  const std::string folder = file_->Folder();
  try {
    file_->Commit();
  } catch (const ConvertError& e) {
    Fail(e.Reason());
    return false;
  }
  if (const std::string reason = SyncFolder(folder, calls_); !reason.empty()) {
    failure_ = "the report \"" + path_ +
               "\" was replaced, but its folder could not be synced: it may not survive a power cut. " + reason;
    return false;
  }
  return true;
}

}  // namespace halvex

// Messages: lstconv's one shape of message.
#include "Messages.h"

#include <cstdio>

#include "FileIo.h"

namespace halvex {

void Say(StandardStream stream, std::string_view text) { WriteText(stream, text); }

// A failure stays with the stream, for CheckStandardOutput to find at the end.
void FlushSaid() { std::fflush(stdout); }

void Complain(std::string_view message) { Say(StandardStream::kError, "lstconv: " + std::string(message) + "\n"); }

void Report(std::string_view subject, std::string_view message) {
  Complain(std::string(subject) + ": " + std::string(message));
}

void ReportConversionFailure(const std::string& source, const std::string& destination, const ConvertError& e) {
  switch (e.Kind()) {
    case ConvertErrorKind::kLine: Report(source, "line " + std::to_string(e.LineNumber()) + ": " + e.what()); break;
    case ConvertErrorKind::kWrite:
      Report(source, std::string(kStreamWriteError) + " while writing \"" + destination + "\"" +
                         (e.Reason().empty() ? "" : ". " + e.Reason()));
      break;
    default: Report(source, e.what()); break;
  }
}

}  // namespace halvex

// What lstconv says, in one shape: "lstconv: SUBJECT: message" on standard error, the subject the
// file or the option the message is about (docs/style.md). Progress lines go to standard output.
#pragma once
#include <string>
#include <string_view>

#include "ConvertError.h"
#include "LstconvPlatform.h"

namespace halvex {

// Text as it stands on one of the standard streams. Every message goes through WriteText, which
// shows names whole on a Windows console. Failures to write standard output are found at the end
// (CheckStandardOutput); on standard error there is no one left to tell.
void Say(StandardStream stream, std::string_view text);

// Hands what was said on standard output to the system now rather than when its buffer fills: a
// signal ends the run without flushing it, and a line said must not be lost then.
void FlushSaid();

// "lstconv: MESSAGE", for what concerns the whole run (the command line, memory).
void Complain(std::string_view message);

// "lstconv: SUBJECT: MESSAGE", for what concerns one file or one option.
void Report(std::string_view subject, std::string_view message);

// What a failed conversion of `source` into `destination` says: the line of a line that cannot be
// converted, the destination of a write that failed (a full disk names no file), or the error's
// own text.
void ReportConversionFailure(const std::string& source, const std::string& destination, const ConvertError& e);

}  // namespace halvex

// SystemErrorText: the system's text for a Win32 error code, as our messages quote it.
#pragma once
#include <windows.h>

#include <string>

namespace halvex::win32 {

// The call that writes the text. The setup operations pass their call table's entry, so that the
// recording fake of the tests sees the call and answers it.
using FormatMessageCall = decltype(&::FormatMessageW);

// The whole text `formatMessage` gives for `code` from the system, inserts ignored, in the default
// language, however long (a translated text may pass 256 characters), as UTF-8, trimmed by
// TrimErrorText; empty when the system has no text for the code. What convert and lstconv quote.
std::string SystemErrorText(DWORD code, FormatMessageCall formatMessage = ::FormatMessageW);

// The same text written into a buffer of 256 characters, as setup's transcripts have always taken
// it: empty when it does not fit.
std::string SystemErrorTextIn256(DWORD code, FormatMessageCall formatMessage);

}  // namespace halvex::win32

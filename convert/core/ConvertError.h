// The one exception type of the converter: its message is the text the user is shown, and its kind
// says what failed, so a front end never has to tell failures apart by their wording.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace halvex {

enum class ConvertErrorKind {
  kOther,   // not tied to a file or a line (a reading that a run has not yet placed at its line)
  kLine,    // a line of the list cannot be converted; the error carries the line
  kOpen,    // the source cannot be opened; the message names it
  kRead,    // reading the source failed part way
  kCreate,  // the destination cannot be created or replaced; the message names it
  kWrite,   // writing the destination failed part way (a full disk, say)
};

struct ConvertError : std::runtime_error {
  explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
  ConvertError(ConvertErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  // A failure of the system's with its reason: the message reads "<what>. <reason>".
  ConvertError(ConvertErrorKind kind, const std::string& what, const std::string& reason)
      : std::runtime_error(reason.empty() ? what : what + ". " + reason), kind_(kind), reason_(reason) {}

  // An error raised while converting the line at `lineIndex` (counted from 0) of a list.
  ConvertError(const std::string& message, std::size_t lineIndex)
      : std::runtime_error(message), kind_(ConvertErrorKind::kLine), lineIndex_(lineIndex) {}

  ConvertErrorKind Kind() const { return kind_; }
  // True when the error belongs to one line of a list (a conversion run sets it).
  bool HasLine() const { return kind_ == ConvertErrorKind::kLine; }
  // The failing line counted from 0, and from 1 as users count lines.
  std::size_t LineIndex() const { return lineIndex_; }
  std::size_t LineNumber() const { return lineIndex_ + 1; }
  // The system's reason, when the error carries one apart ("No space left on device").
  const std::string& Reason() const { return reason_; }

 private:
  ConvertErrorKind kind_ = ConvertErrorKind::kOther;
  std::size_t lineIndex_ = 0;
  std::string reason_;
};

}  // namespace halvex

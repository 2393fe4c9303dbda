// The one exception type of the converter: its message is the text the user is shown.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace halvex {

struct ConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;

  // An error raised while converting the line at `lineIndex` (counted from 0) of a list.
  ConvertError(const std::string& message, std::size_t lineIndex)
      : std::runtime_error(message), lineIndex_(lineIndex), hasLine_(true) {}

  // True when the error belongs to one line of a list (a conversion run sets it).
  bool HasLine() const { return hasLine_; }
  // The failing line counted from 0, and from 1 as users count lines.
  std::size_t LineIndex() const { return lineIndex_; }
  std::size_t LineNumber() const { return lineIndex_ + 1; }

 private:
  std::size_t lineIndex_ = 0;
  bool hasLine_ = false;
};

}  // namespace halvex

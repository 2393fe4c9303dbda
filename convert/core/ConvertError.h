// The one exception type of the converter: its message is the text the user is shown.
#pragma once
#include <stdexcept>
#include <string>

namespace halvex {

struct ConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace halvex

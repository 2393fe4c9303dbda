// The width of a text in the converter window's font, measured in the test's own process.
#pragma once
#include <string>

namespace halvex::e2e {

// Pixels that `text` takes in "Times New Roman", 13 pixels high, on the screen.
int TextWidth(const std::string& text);

}  // namespace halvex::e2e

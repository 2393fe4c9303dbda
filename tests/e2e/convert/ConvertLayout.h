// The converter window's controls as the product describes them: kind, place, size and first caption.
#pragma once
#include <array>
#include <string>

namespace halvex::e2e {

struct ExpectedControl {
  const char* name;
  const char* className;  // as the test sees the control
  int left, top, width, height;
  const char* caption;
  bool takesFocus;  // a tab stop
};

// In tab order, which is also the order in which the window holds its children.
inline constexpr std::array<ExpectedControl, 9> kConvertControls{{
    {"l_Info", "Static", 48, 8, 249, 15, "Convert a list from version 3 or 4 into version 5", false},
    {"b_From", "Button", 8, 28, 105, 25, "&Convert list", true},
    {"b_Save", "Button", 136, 28, 105, 25, "&Save as...", true},
    {"b_About", "Button", 268, 28, 109, 25, "&About", true},
    {"l_from", "Static", 8, 58, 33, 15, "From: ", false},
    {"l_Version", "Static", 8, 77, 44, 15, "Version:", false},
    {"l_To", "Static", 8, 95, 21, 15, "To: ", false},
    {"ProgressBar", "msctls_progress32", 24, 120, 345, 17, "", false},
    {"b_Go", "Button", 160, 144, 75, 25, "&Go!", true},
}};

const ExpectedControl& ExpectedControlNamed(const std::string& name);

}  // namespace halvex::e2e

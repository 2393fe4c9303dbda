// The converter's two keys and their built-in defaults.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// The password under which version 3.x wrote every line of its lists.
inline constexpr std::string_view kDefaultListKey = "Ferry Lane Tulip";
// The key of version 5 field 23; the backup program unscrambles that field with the same key.
inline constexpr std::string_view kDefaultFieldKey = "{3A9F0C61-5B7E-4D92-A0C3-7E15B4F96A28}";

struct ConvertKeys {
  std::string listKey{kDefaultListKey};
  std::string fieldKey{kDefaultFieldKey};
};

}  // namespace halvex

// The version of the backup program that wrote a task list, and the one decision both front ends
// make from it: convert the list, or refuse it with the message the user is shown.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace halvex {

enum class ListVersion : std::uint8_t {
  kUnknown = 0,  // the first line is none of the three formats
  kV3 = 3,
  kV4 = 4,
  kV5 = 5,  // also a list with no lines (ListVersionOf): there is nothing to convert
};

// The version of a whole list: that of its first line, and 5.x for a list with no lines.
constexpr ListVersion ListVersionOf(std::optional<ListVersion> firstLineVersion) {
  return firstLineVersion.value_or(ListVersion::kV5);
}

// "3.x", "4.x", "5.x" or "unknown".
constexpr const char* ListVersionName(ListVersion version) {
  switch (version) {
    case ListVersion::kV3: return "3.x";
    case ListVersion::kV4: return "4.x";
    case ListVersion::kV5: return "5.x";
    case ListVersion::kUnknown: break;
  }
  return "unknown";
}

inline constexpr std::string_view kNothingToDoMessage = "File is version 5. Nothing to do";
inline constexpr std::string_view kUnknownFormatMessage = "Unknown file format. File cannot be converted";

// Why a list of this version is not converted, or the empty text for a list that is (3.x, 4.x).
constexpr std::string_view RefusalMessage(ListVersion version) {
  switch (version) {
    case ListVersion::kV3:
    case ListVersion::kV4: return {};
    case ListVersion::kV5: return kNothingToDoMessage;
    case ListVersion::kUnknown: break;
  }
  return kUnknownFormatMessage;
}

constexpr bool IsConvertible(ListVersion version) { return RefusalMessage(version).empty(); }

}  // namespace halvex

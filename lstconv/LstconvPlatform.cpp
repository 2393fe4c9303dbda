// The portable half of lstconv's platform seam: paths joined with the platform's separators.
#include "LstconvPlatform.h"

namespace halvex {

std::string JoinPath(const std::string& folder, const std::string& file) {
  const std::string_view separators = PathSeparators();
  const std::size_t cut = file.find_last_of(separators);
  const std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
  if (!folder.empty() && separators.find(folder.back()) != std::string_view::npos) return folder + name;
  return folder + separators.front() + name;
}

}  // namespace halvex

// ProgramDir and the path rule it follows.
#include "ProgramDir.h"

#include "Platform.h"

namespace halvex {

std::string DirectoryWithBackslash(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\:");
  if (cut == std::string_view::npos) return {};
  std::string dir(path.substr(0, cut + 1));
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

std::string ProgramDir() { return DirectoryWithBackslash(ModuleFileName()); }

}  // namespace halvex

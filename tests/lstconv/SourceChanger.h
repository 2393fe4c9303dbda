// Built into the tests' copy of lstconv only: changes a source just before one of the checks that a
// conversion makes of it, so that the tests of a changed source do not race the conversion.
// LSTCONV_CHANGE_SOURCE="ACTION CHECK NAME": ACTION "append" adds a line, "save-over" puts a copy
// of the same bytes in its place (another file of the same size), "kill" ends the process at once
// with no cleanup of its own, as a crash or SIGKILL would; CHECK is "read" (after the last byte was
// read) or "replace" (just before the destination is replaced); NAME is the end of the source
// paths to change.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "ListFile.h"

namespace halvex {

inline std::function<void(SourceCheck)> SourceChangerFor(const std::string& source) {
  const char* value = std::getenv("LSTCONV_CHANGE_SOURCE");
  if (!value) return {};
  std::istringstream words(value);
  std::string action, check, name;
  words >> action >> check >> name;
  if (name.empty() || source.size() < name.size() || source.compare(source.size() - name.size(), name.size(), name))
    return {};
  const SourceCheck when = check == "read" ? SourceCheck::kAllRead : SourceCheck::kBeforeReplace;
  return [source, action, when](SourceCheck now) {
    if (now != when) return;
    if (action == "kill") {
#ifdef _WIN32
      std::_Exit(137);  // the system closes every handle, as TerminateProcess does
#else
      std::raise(SIGKILL);
#endif
    }
    if (action == "append") {
      if (std::FILE* file = std::fopen(source.c_str(), "ab")) {
        std::fputs("appended\r\n", file);
        std::fclose(file);
      }
    } else {
      std::error_code ignored;
      std::filesystem::copy_file(source, source + ".new", ignored);
      std::filesystem::rename(source + ".new", source, ignored);
    }
  };
}

}  // namespace halvex

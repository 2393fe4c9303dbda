// The tests' seam into a run of lstconv: changes a source just before one of the checks that its
// conversion makes of it, so that the tests of a changed source do not race the conversion.
// ACTION "append" adds a line, "save-over" puts a copy of the same bytes in its place (another file
// of the same size), "kill" ends the process at once with no cleanup of its own, as a crash or
// SIGKILL would, "term" sends it SIGTERM (POSIX), "stop" (POSIX) stops it there with SIGSTOP, so
// that a crash test can take the file system down under it; CHECK is "read" (after the last byte
// was read) or "replace" (just before the destination is replaced); NAME is the end of the source
// paths to change.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "LstconvRun.h"

namespace halvex::test {

class SourceChanger : public SourceCheckSeam {
 public:
  // "ACTION CHECK NAME"; nothing when a part is missing.
  static std::optional<SourceChanger> Parse(const std::string& text) {
    std::istringstream words(text);
    std::string action, check, name;
    words >> action >> check >> name;
    if (name.empty()) return std::nullopt;
    return SourceChanger(action, check == "read" ? SourceCheck::kAllRead : SourceCheck::kBeforeReplace, name);
  }

  void BeforeCheck(const std::string& source, SourceCheck now) override {
    if (now != when_ || source.size() < name_.size() ||
        source.compare(source.size() - name_.size(), name_.size(), name_) != 0)
      return;
#ifndef _WIN32
    // An interruption that the run handles, sent where a group's renames are under way.
    if (action_ == "term") {
      std::raise(SIGTERM);
      return;
    }
    if (action_ == "stop") {
      std::raise(SIGSTOP);
      return;
    }
#endif
    if (action_ == "kill") {
#ifdef _WIN32
      std::_Exit(137);  // the system closes every handle, as TerminateProcess does
#else
      std::raise(SIGKILL);
#endif
    }
    if (action_ == "append") {
      if (std::FILE* file = std::fopen(source.c_str(), "ab")) {
        std::fputs("appended\r\n", file);
        std::fclose(file);
      }
    } else {
      std::error_code ignored;
      std::filesystem::copy_file(source, source + ".new", ignored);
      std::filesystem::rename(source + ".new", source, ignored);
    }
  }

 private:
  SourceChanger(std::string action, SourceCheck when, std::string name)
      : action_(std::move(action)), when_(when), name_(std::move(name)) {}

  std::string action_;
  SourceCheck when_;
  std::string name_;
};

}  // namespace halvex::test

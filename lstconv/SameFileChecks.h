// The checks that keep lstconv from reading what it writes or writing over what it reads: a source
// that standard output or standard error writes into, a report named like a list, and the
// destinations of a --out-dir batch that are sources or written twice.
#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileIo.h"

namespace halvex {

// One list to convert and where it goes: DEST, or the list's own name in the --out-dir folder.
struct Job {
  std::string source;
  std::string destination;
};

// What writes into `source` ("standard output", or "standard error, where --report - writes" when
// `reportStream` is that file), or nullptr: output that lands in the source would be read back as
// more of the list, without end.
const char* OutputWritingInto(const std::string& source, const std::optional<FileIdentity>& standardOutput,
                              const std::optional<FileIdentity>& reportStream);

// The source or destination that the report file `report` would overwrite, if any: a report named
// like a source would replace it, and one named like a destination would be replaced by it.
std::optional<std::string> ListNamedByReport(const std::string& report, const std::vector<Job>& jobs);

// The destinations of a --out-dir batch against its sources, with every identity taken before
// anything is written: a destination that is another source would be lost before it is read.
class BatchDestinations {
 public:
  explicit BatchDestinations(const std::vector<Job>& jobs);
  // Why job `i` must not be converted (its destination is its own source, another source, or was
  // written from another file); empty when it may be.
  std::string Refusal(std::size_t i) const;
  // Job `i` has written its destination.
  void Written(std::size_t i);

 private:
  const std::vector<Job>& jobs_;
  std::vector<std::optional<FileIdentity>> sources_, destinations_;
  std::set<std::string> written_;  // SameFileKey of every destination written
};

}  // namespace halvex

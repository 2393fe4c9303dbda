// The checks that keep lstconv from reading what it writes or writing over what it reads: a source
// that standard output or standard error writes into, a report named like a list, and the
// destinations of a --out-dir batch that are sources or written twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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

// What becomes of one job of a --out-dir batch.
struct BatchVerdict {
  enum Kind { kConvert, kAgain, kRefused } kind = kConvert;
  std::string message;  // kAgain: the warning; kRefused: why
};

// The destinations of a --out-dir batch against its sources, compared as files, never as names:
// a trailing dot, a short 8.3 name, a hard link or a `\\?\` prefix spells a file differently
// without making it another one. Every identity is first taken before anything is written (a
// destination that is another source would be lost before it is read), and a destination's again
// just before it is written, since a name that named nothing may name a result by then.
class BatchDestinations {
 public:
  explicit BatchDestinations(const std::vector<Job>& jobs);
  // Whether job `i` is converted: kAgain when its source is the file of an earlier job (named
  // twice, it is converted once); kRefused when its destination is a symbolic link (never written
  // through), its own source, another source, or a file already written in this run.
  BatchVerdict Verdict(std::size_t i) const;
  // Why job `i` must not replace its destination now: a list written earlier in this run is
  // there, under whatever name; empty when it may. Asked again just before each rename, since a
  // batch renames its lists a group at a time.
  std::string AlreadyWritten(std::size_t i) const;
  // Job `i` has written its destination.
  void Written(std::size_t i);

 private:
  struct IdentityHash {
    std::size_t operator()(const FileIdentity& id) const {
      return std::hash<std::uint64_t>()(id.file ^ (id.volume << 1));
    }
  };
  // The first job that a file is known to, by its identity: a batch of 10,000 lists asks each
  // question of every list, and a search through all the others would take the time squared.
  using JobOf = std::unordered_map<FileIdentity, std::size_t, IdentityHash>;
  static std::optional<std::size_t> Find(const JobOf& jobs, const std::optional<FileIdentity>& id);

  const std::vector<Job>& jobs_;
  std::vector<std::optional<FileIdentity>> sources_, destinations_;
  JobOf firstSource_;
  // Each destination written: the file it was before (if any) and the file it is now.
  JobOf writtenBefore_, writtenAfter_;
};

}  // namespace halvex

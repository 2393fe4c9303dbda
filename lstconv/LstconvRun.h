// lstconv's whole run over its arguments: what the program's main does, and what the tests call in
// process.
#pragma once
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ListFile.h"

namespace halvex {

// Told just before each check that a run makes of a source (that it has not changed), so that a
// test can change the source at that moment rather than racing the conversion. The program gives
// none.
class SourceCheckSeam {
 public:
  virtual ~SourceCheckSeam() = default;
  virtual void BeforeCheck(const std::string& source, SourceCheck check) = 0;
};

// Sets up, once for the process and before any file is written, what an interruption needs to
// leave nothing behind: a batch's group and the report may all have named temporary files where
// there is no /proc to keep them unnamed.
void PrepareLstconvProcess();

// Converts, detects, or shows the help or the version, as `arguments` say; writes every message
// to standard output and standard error, and returns the exit status (ExitStatus.h). Anything that
// escapes a conversion, memory running out say, is a failure too.
// `calls` make what it writes durable: the system's, unless a test fails or records them.
int RunLstconv(const std::vector<CommandArgument>& arguments, SourceCheckSeam* seam = nullptr,
               const FileCalls& calls = SystemFileCalls());

// `status`, made a failure (and said) when standard output did not take everything it was given:
// a full disk, a closed pipe.
int CheckStandardOutput(int status);

}  // namespace halvex

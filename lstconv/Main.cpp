// lstconv: converts Halvex Backup task lists of version 3.x and 4.x into version 5.x from the
// command line. The one place where failures become messages and exit codes.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertError.h"
#include "ErrorText.h"
#include "EventReport.h"
#include "FileIo.h"
#include "HalvexVersion.h"
#include "ListFile.h"
#include "LocaleSeam.h"
#include "LstconvPlatform.h"
#include "Options.h"
#include "SameFileChecks.h"
#ifdef LSTCONV_TEST_HOOKS
#include "SourceChanger.h"
#endif

namespace halvex {
namespace {

namespace fs = std::filesystem;

// Exit codes, and how they combine over many files: a failure outweighs a refusal.
constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNothingToConvert = 3;

int Worse(int a, int b) {
  auto rank = [](int code) { return code == kExitFailed ? 2 : code == kExitNothingToConvert ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

void Report(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "lstconv: %s: %s\n", file.c_str(), message.c_str());
}

std::vector<Job> JobsOf(const LstconvOptions& options) {
  if (options.mode == LstconvMode::kConvertOne) return {{options.files[0], options.files[1]}};
  std::vector<Job> jobs;
  for (const std::string& file : options.files) jobs.push_back({file, JoinPath(options.outDir, file)});
  return jobs;
}

// What every file of a conversion run shares: the options, the report, and the files that standard
// output and standard error write into, which no source may be.
struct RunContext {
  const LstconvOptions& options;
  EventReport& events;
  std::optional<FileIdentity> standardOutput;
  std::optional<FileIdentity> reportStream;  // standard error, under --report -
};

// Converts one list with `checks` and says what became of it.
int RunConversion(const std::string& source, const std::string& destination, const LstconvOptions& options,
                  const ReadChecks& checks) {
  try {
    const ListFileResult result =
        ConvertListFile(source, destination, options.settings, RecordWriter::kDefaultBatchLines, checks);
    if (const std::string_view refusal = RefusalMessage(result.version); !refusal.empty()) {
      Report(source, std::string(refusal));
      // A version 5 list needs nothing; an unknown one is a failure.
      return result.version == ListVersion::kV5 ? kExitNothingToConvert : kExitFailed;
    }
    // With the list itself on standard output, what was done goes beside it to stderr.
    std::fprintf(destination == kStandardOutput ? stderr : stdout, "%s: converted from %s into %s (%zu lines)\n",
                 source.c_str(), ListVersionName(result.version), destination.c_str(), result.lines);
    // The list is converted; what its file could not keep (another user's ownership) is said.
    if (!result.notKept.empty()) Report(destination, result.notKept);
    return kExitConverted;
  } catch (const ConvertError& e) {
    switch (e.Kind()) {
      case ConvertErrorKind::kLine: Report(source, "line " + std::to_string(e.LineNumber()) + ": " + e.what()); break;
      // The message names no file: a full disk, say.
      case ConvertErrorKind::kWrite:
        Report(source, std::string(kStreamWriteError) + " while writing \"" + destination + "\"" +
                           (e.Reason().empty() ? "" : ". " + e.Reason()));
        break;
      default: Report(source, e.what()); break;
    }
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    Report(source, "Out of memory");
    return kExitFailed;
  }
}

// One file converted with its reading events told to the report.
int ConvertJob(const Job& job, const RunContext& run) {
  const LstconvOptions& options = run.options;
  const std::string& source = job.source;
  if (const char* output = OutputWritingInto(source, run.standardOutput, run.reportStream)) {
    Report(source, std::string("input file is output file (") + output + "); not converted");
    return kExitFailed;
  }
  // No one listens when nothing would be said: the conversion then runs at its full speed.
  ReadListener& listener = run.events.BeginFile(source);
  const bool heard = !options.report.empty() || !options.quiet || options.strict;
  ReadChecks checks;
  checks.listener = heard ? &listener : nullptr;
  checks.strict = options.strict;
#ifdef LSTCONV_TEST_HOOKS
  checks.beforeSourceCheck = SourceChangerFor(source);
#endif
  const int code = RunConversion(source, job.destination, options, checks);
  if (run.events.EndFile()) return code;
  Report(source, run.events.Failure());
  return kExitFailed;
}

// Under --strict nothing may leave before the verdict, but a stream takes each line as it comes
// and cannot give it back. Holding a whole list back would need as much room again somewhere the
// user did not choose (a small /tmp, say); the user can convert into a file and send that on.
void RefuseStrictIntoAStream(const LstconvOptions& options) {
  if (!options.strict) return;
  for (const Job& job : JobsOf(options)) {
    const std::string& destination = job.destination;
    std::error_code error;
    const fs::file_status status = fs::status(destination, error);
    if (destination == kStandardOutput || fs::is_character_file(status) || fs::is_fifo(status))
      throw UsageError("--strict cannot hold back what a stream (\"" + destination +
                       "\": standard output, a FIFO or a device) has taken; convert into a file");
  }
}

// The folder of --out-dir must exist before any list is converted into it: one error, not one a
// list.
bool OutDirIsAFolder(const LstconvOptions& options) {
  std::error_code error;
  const fs::file_status status = fs::status(options.outDir, error);
  if (fs::is_directory(status)) return true;
  std::fprintf(stderr, "lstconv: --out-dir \"%s\": %s\n", options.outDir.c_str(),
               fs::exists(status) ? "Not a folder" : "No such folder");
  return false;
}

// Every list of the run, one at a time; the worst result decides.
int ConvertAll(const RunContext& run) {
  const LstconvOptions& options = run.options;
  const std::vector<Job> jobs = JobsOf(options);
  if (options.mode == LstconvMode::kConvertOne) return ConvertJob(jobs[0], run);
  BatchDestinations destinations(jobs);
  int code = kExitConverted;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (const std::string refusal = destinations.Refusal(i); !refusal.empty()) {
      Report(jobs[i].source, refusal);
      code = Worse(code, kExitFailed);
      continue;
    }
    const int result = ConvertJob(jobs[i], run);
    if (result == kExitConverted) destinations.Written(i);
    code = Worse(code, result);
  }
  return code;
}

int Detect(const LstconvOptions& options) {
  int code = kExitConverted;
  for (const std::string& file : options.files) {
    try {
      std::printf("%s: %s\n", file.c_str(), ListVersionName(DetectListFile(file, options.settings.keys.listKey)));
    } catch (const ConvertError& e) {
      Report(file, e.what());
      code = kExitFailed;
    }
  }
  return code;
}

int Run(const std::vector<std::string>& args) {
  LstconvOptions options;
  try {
    options = ParseLstconvOptions(args, ConversionSettings{ConvertKeys{}, SystemLocaleValues(), CurrentYear()});
    RefuseStrictIntoAStream(options);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "lstconv: %s\nTry 'lstconv --help'.\n", e.what());
    return kExitUsage;
  }
  std::optional<EventReport> events;
  if (options.mode == LstconvMode::kConvertOne || options.mode == LstconvMode::kConvertMany) {
    if (options.mode == LstconvMode::kConvertMany && !OutDirIsAFolder(options)) return kExitFailed;
    const bool reportFile = !options.report.empty() && options.report != "-";
    if (const std::optional<std::string> list =
            reportFile ? ListNamedByReport(options.report, JobsOf(options)) : std::nullopt) {
      std::fprintf(stderr, "lstconv: --report \"%s\" names the list \"%s\"; it would be overwritten\n",
                   options.report.c_str(), list->c_str());
      return kExitUsage;
    }
    try {
      events.emplace(options.report, options.quiet);
    } catch (const ConvertError& e) {
      std::fprintf(stderr, "lstconv: %s\n", e.what());
      return kExitFailed;
    }
  }
  switch (options.mode) {
    case LstconvMode::kHelp: std::fputs(LstconvHelpText().c_str(), stdout); return kExitConverted;
    case LstconvMode::kVersion: std::puts("lstconv " HALVEX_VERSION_TEXT " (Halvex Backup 5)"); return kExitConverted;
    case LstconvMode::kDetect: return Detect(options);
    default: break;
  }
  const RunContext run{options, *events, StandardStreamFile(false),
                       options.report == "-" ? StandardStreamFile(true) : std::nullopt};
  const int code = ConvertAll(run);
  // A failure that a file has already told is not told twice.
  const bool told = !events->Failure().empty();
  if (!events->Finish()) {
    if (!told) std::fprintf(stderr, "lstconv: %s\n", events->Failure().c_str());
    return Worse(code, kExitFailed);
  }
  if (!events->NotKept().empty()) Report(options.report, events->NotKept());
  return code;
}

// Anything that escaped the conversions, such as memory running out, is a failure too.
int RunCatchingAll(const std::vector<std::string>& args) {
  try {
    return Run(args);
  } catch (const std::bad_alloc&) {
    std::fputs("lstconv: Out of memory\n", stderr);
    return kExitFailed;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lstconv: %s\n", e.what());
    return kExitFailed;
  }
}

// Output that never arrived (a full disk, a closed pipe) is a failure like any other.
int CheckStandardOutput(int code) {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return code;
  std::fprintf(stderr, "lstconv: Stream write error on standard output%s\n",
               flushed ? "" : (". " + ErrnoText(error)).c_str());
  return Worse(code, kExitFailed);
}

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  // An interrupted run leaves nothing behind.
  halvex::RemoveTemporaryFileOnInterrupt();
  return halvex::CheckStandardOutput(halvex::RunCatchingAll(std::vector<std::string>(argv + 1, argv + argc)));
}

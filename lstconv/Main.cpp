// lstconv: converts Halvex Backup task lists of version 3.x and 4.x into version 5.x from the
// command line. The one place where failures become messages and exit codes.
#include <cerrno>
#include <cstdio>
#include <exception>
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

// Exit codes, and how they combine over many files: a failure outweighs a refusal.
constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNothingToConvert = 3;

int Worse(int a, int b) {
  auto rank = [](int code) { return code == kExitFailed ? 2 : code == kExitNothingToConvert ? 1 : 0; };
  return rank(b) > rank(a) ? b : a;
}

// Every message goes through WriteText, which shows names whole on a Windows console. Failures to
// write standard output are found at the end (CheckStandardOutput); on standard error there is no
// one left to tell.
void Say(StandardStream stream, const std::string& text) { WriteText(stream, text); }

void Complain(const std::string& message) { Say(StandardStream::kError, "lstconv: " + message + "\n"); }

void Report(const std::string& file, const std::string& message) { Complain(file + ": " + message); }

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
    Say(destination == kStandardOutput ? StandardStream::kError : StandardStream::kOutput,
        source + ": converted from " + ListVersionName(result.version) + " into " + destination + " (" +
            std::to_string(result.lines) + " lines)\n");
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
    if (destination == kStandardOutput || KindOfPath(destination) == PathKind::kStream)
      throw UsageError("--strict cannot hold back what a stream (\"" + destination +
                       "\": standard output, a FIFO or a device) has taken; convert into a file");
  }
}

// The folder of --out-dir must exist before any list is converted into it: one error, not one a
// list.
bool OutDirIsAFolder(const LstconvOptions& options) {
  const PathKind kind = KindOfPath(options.outDir);
  if (kind == PathKind::kFolder) return true;
  Complain("--out-dir \"" + options.outDir + "\": " + (kind == PathKind::kMissing ? "No such folder" : "Not a folder"));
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
      Say(StandardStream::kOutput,
          file + ": " +
              ListVersionName(DetectListFile(file, options.settings.keys.listKey, options.settings.listCodePage)) +
              "\n");
    } catch (const ConvertError& e) {
      Report(file, e.what());
      code = kExitFailed;
    }
  }
  return code;
}

// Each FILE typed with a wildcard outside quotes (which only Windows leaves to the program) is
// replaced by the files it matches; returns the patterns that match none. In the SOURCE DEST form
// SOURCE may be a pattern of one file, and DEST, a name to create, is never expanded.
std::vector<std::string> ExpandPatterns(LstconvOptions& options, const std::vector<CommandArgument>& arguments) {
  const bool one = options.mode == LstconvMode::kConvertOne;
  std::vector<std::string> files, unmatched;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& file = options.files[i];
    if ((one && i > 0) || !arguments[options.fileArguments[i]].pattern) {
      files.push_back(file);
      continue;
    }
    const std::vector<std::string> matches = FilesMatching(file);
    if (matches.empty()) unmatched.push_back(file);
    if (one && matches.size() > 1)
      throw UsageError("SOURCE \"" + file + "\" matches " + std::to_string(matches.size()) +
                       " files; give one SOURCE with its DEST, or --out-dir DIR for many");
    files.insert(files.end(), matches.begin(), matches.end());
  }
  options.files = std::move(files);
  return unmatched;
}

int Run(const std::vector<CommandArgument>& arguments) {
  LstconvOptions options;
  std::vector<std::string> unmatched;
  try {
    std::vector<std::string> args;
    args.reserve(arguments.size());
    for (const CommandArgument& argument : arguments) args.push_back(argument.text);
    options = ParseLstconvOptions(args, ConversionSettings{ConvertKeys{}, SystemLocaleValues(), CurrentYear(),
                                                           CodePageOf(DefaultListCodePage())});
    unmatched = ExpandPatterns(options, arguments);
    RefuseStrictIntoAStream(options);
  } catch (const UsageError& e) {
    Complain(std::string(e.what()) + "\nTry 'lstconv --help'.");
    return kExitUsage;
  }
  // The batch goes on without a pattern that matched nothing, and fails at its end.
  for (const std::string& pattern : unmatched) Report(pattern, "No file matches");
  const int matched = unmatched.empty() ? kExitConverted : kExitFailed;
  if (matched != kExitConverted && options.mode == LstconvMode::kConvertOne) return matched;
  std::optional<EventReport> events;
  if (options.mode == LstconvMode::kConvertOne || options.mode == LstconvMode::kConvertMany) {
    if (options.mode == LstconvMode::kConvertMany && !OutDirIsAFolder(options)) return kExitFailed;
    const bool reportFile = !options.report.empty() && options.report != "-";
    if (const std::optional<std::string> list =
            reportFile ? ListNamedByReport(options.report, JobsOf(options)) : std::nullopt) {
      Complain("--report \"" + options.report + "\" names the list \"" + *list + "\"; it would be overwritten");
      return kExitUsage;
    }
    try {
      events.emplace(options.report, options.quiet, options.settings.listCodePage.number);
    } catch (const ConvertError& e) {
      Complain(e.what());
      return kExitFailed;
    }
  }
  switch (options.mode) {
    case LstconvMode::kHelp: Say(StandardStream::kOutput, LstconvHelpText()); return kExitConverted;
    case LstconvMode::kVersion:
      Say(StandardStream::kOutput, "lstconv " HALVEX_VERSION_TEXT " (Halvex Backup 5)\n");
      return kExitConverted;
    case LstconvMode::kDetect: return Worse(matched, Detect(options));
    default: break;
  }
  const RunContext run{options, *events, StandardStreamFile(StandardStream::kOutput),
                       options.report == "-" ? StandardStreamFile(StandardStream::kError) : std::nullopt};
  const int code = Worse(matched, ConvertAll(run));
  // A failure that a file has already told is not told twice.
  const bool told = !events->Failure().empty();
  if (!events->Finish()) {
    if (!told) Complain(events->Failure());
    return Worse(code, kExitFailed);
  }
  if (!events->NotKept().empty()) Report(options.report, events->NotKept());
  return code;
}

// Anything that escaped the conversions, such as memory running out, is a failure too.
int RunCatchingAll(const std::vector<CommandArgument>& arguments) {
  try {
    return Run(arguments);
  } catch (const std::bad_alloc&) {
    Complain("Out of memory");
    return kExitFailed;
  } catch (const std::exception& e) {
    Complain(e.what());
    return kExitFailed;
  }
}

// Output that never arrived (a full disk, a closed pipe) is a failure like any other.
int CheckStandardOutput(int code) {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return code;
  Complain(std::string("Stream write error on standard output") + (flushed ? "" : ". " + ErrnoText(error)));
  return Worse(code, kExitFailed);
}

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  // An interrupted run leaves nothing behind.
  halvex::RemoveTemporaryFileOnInterrupt();
  return halvex::CheckStandardOutput(halvex::RunCatchingAll(halvex::ProgramArguments(argc, argv)));
}

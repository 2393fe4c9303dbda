// LstconvRun: the files of a run converted one at a time and put in place a group at a time, the
// detection, and the one place where failures become exit statuses.
#include "LstconvRun.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePageTable.h"
#include "CommitGroup.h"
#include "ConvertError.h"
#include "Destination.h"
#include "ErrorText.h"
#include "EventReport.h"
#include "ExitStatus.h"
#include "FileIo.h"
#include "HalvexVersion.h"
#include "LocaleSeam.h"
#include "LstconvPlatform.h"
#include "Messages.h"
#include "Options.h"
#include "SameFileChecks.h"

namespace halvex {
namespace {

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
  SourceCheckSeam* seam;
  SpareRecords* spare;  // the records each list fills again
  const FileCalls& calls;
};

// Converts one list with `checks` into its temporary file, which is left in `converted` to be put
// in place; says what else became of it.
int RunConversion(const Job& job, const RunContext& run, const ReadChecks& checks,
                  std::optional<ConvertedList>& converted) {
  const LstconvOptions& options = run.options;
  const std::string& source = job.source;
  try {
    ConvertedList list = ConvertListFileUnreplaced(source, job.destination, options.settings,
                                                   RecordWriter::kDefaultBatchLines, checks, run.spare, run.calls);
    if (const std::string_view refusal = RefusalMessage(list.result.version); !refusal.empty()) {
      Report(source, std::string(refusal));
      // A version 5 list needs nothing; an unknown one is a failure.
      return list.result.version == ListVersion::kV5 ? kExitNothingToConvert : kExitFailed;
    }
    converted.emplace(std::move(list));
    return kExitConverted;
  } catch (const ConvertError& e) {
    ReportConversionFailure(source, job.destination, e);
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    Report(source, "out of memory");
    return kExitFailed;
  }
}

// One file converted with its reading events told to the report, then left in `group` to be put
// in place; only a list whose events were recorded is.
int ConvertJob(const Job& job, const RunContext& run, CommitGroup& group, std::size_t index) {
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
  if (run.seam)
    checks.beforeSourceCheck = [seam = run.seam, source](SourceCheck check) { seam->BeforeCheck(source, check); };
  std::optional<ConvertedList> converted;
  const int code = RunConversion(job, run, checks, converted);
  if (!run.events.EndFile()) {
    Report(source, run.events.Failure());
    return kExitFailed;
  }
  if (converted) group.Add(job, index, std::move(*converted));
  return code;
}

// Under --strict nothing may leave before the verdict, but a stream takes each line as it comes
// and cannot give it back. Holding a whole list back would need as much room again somewhere the
// user did not choose (a small /tmp, say); the user can convert into a file and send that on.
void RefuseStrictIntoAStream(const LstconvOptions& options) {
  if (!options.strict) return;
  for (const Job& job : JobsOf(options)) {
    const std::string& destination = job.destination;
    if (destination == kStandardStream || KindOfPath(destination) == PathKind::kStream)
      throw UsageError("--strict", "cannot hold back what a stream (\"" + destination +
                                       "\": standard output, a FIFO or a device) has taken; convert into a file");
  }
}

// The folder of --out-dir must exist before any list is converted into it: one error, not one a
// list.
bool OutDirIsAFolder(const LstconvOptions& options) {
  const PathKind kind = KindOfPath(options.outDir);
  if (kind == PathKind::kFolder) return true;
  Report("--out-dir",
         "\"" + options.outDir + "\" " + (kind == PathKind::kMissing ? "does not exist" : "is not a folder"));
  return false;
}

// Every list of the run, one at a time; the worst result decides.
int ConvertAll(const RunContext& run) {
  const LstconvOptions& options = run.options;
  const std::vector<Job> jobs = JobsOf(options);
  // Each list of the two groups in flight holds a file open: they fit the limit, raised if need be.
  const std::size_t limit =
      CommitGroup::LimitFor(OpenFilesAllowed(2 * CommitGroup::kLimit + CommitGroup::kOtherFilesOpen));
  if (options.mode == LstconvMode::kConvertOne) {
    CommitGroup group(nullptr, limit, run.calls);
    int code = ConvertJob(jobs[0], run, group, 0);
    return Worse(code, group.Finish());
  }
  BatchDestinations destinations(jobs);
  CommitGroup group(&destinations, limit, run.calls);
  int code = kExitConverted;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const BatchVerdict verdict = destinations.Verdict(i);
    // A file named twice (by a pattern and by name, say) is done once, as cp does it.
    if (verdict.kind == BatchVerdict::kAgain) Report(jobs[i].source, verdict.message);
    if (verdict.kind == BatchVerdict::kRefused) {
      Report(jobs[i].source, verdict.message);
      code = Worse(code, kExitFailed);
    }
    if (verdict.kind != BatchVerdict::kConvert) continue;
    if (group.Full()) code = Worse(code, group.Flush());
    code = Worse(code, ConvertJob(jobs[i], run, group, i));
  }
  return Worse(code, group.Finish());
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
      throw UsageError(file, "matches " + std::to_string(matches.size()) +
                                 " files; give one SOURCE with its DEST, or --out-dir DIR for many");
    files.insert(files.end(), matches.begin(), matches.end());
  }
  options.files = std::move(files);
  return unmatched;
}

int Run(const std::vector<CommandArgument>& arguments, SourceCheckSeam* seam, const FileCalls& calls) {
  LstconvOptions options;
  std::vector<std::string> unmatched;
  try {
    std::vector<std::string> args;
    args.reserve(arguments.size());
    for (const CommandArgument& argument : arguments) args.push_back(argument.text);
    options = ParseLstconvOptions(args, ConversionSettings{ConvertKeys{}, SystemLocaleValues(), CurrentYear(),
                                                           ListCodePageOf(DefaultListCodePage())});
    unmatched = ExpandPatterns(options, arguments);
    RefuseStrictIntoAStream(options);
  } catch (const UsageError& e) {
    Complain(std::string(e.what()) + "\nTry 'lstconv --help'.");
    return kExitUsage;
  }
  // The batch goes on without a pattern that matched nothing, and fails at its end.
  for (const std::string& pattern : unmatched) Report(pattern, "no file matches");
  const int matched = unmatched.empty() ? kExitConverted : kExitFailed;
  if (matched != kExitConverted && options.mode == LstconvMode::kConvertOne) return matched;
  std::optional<EventReport> events;
  if (options.mode == LstconvMode::kConvertOne || options.mode == LstconvMode::kConvertMany) {
    if (options.mode == LstconvMode::kConvertMany && !OutDirIsAFolder(options)) return kExitFailed;
    const bool reportFile = !options.report.empty() && options.report != kStandardStream;
    if (const std::optional<std::string> list =
            reportFile ? ListNamedByReport(options.report, JobsOf(options)) : std::nullopt) {
      Report("--report", "\"" + options.report + "\" names the list \"" + *list + "\"; it would be overwritten");
      return kExitUsage;
    }
    try {
      events.emplace(options.report, options.quiet, options.settings.listCodePage.number, calls);
    } catch (const ConvertError& e) {
      Report("--report", e.what());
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
  SpareRecords spare;
  const RunContext run{options,
                       *events,
                       StandardStreamFile(StandardStream::kOutput),
                       options.report == kStandardStream ? StandardStreamFile(StandardStream::kError) : std::nullopt,
                       seam,
                       &spare,
                       calls};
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

}  // namespace

void PrepareLstconvProcess() {
  TrackPendingTemporaryFiles(2 * CommitGroup::kLimit + 2);
  RemoveTemporaryFileOnInterrupt();
}

int RunLstconv(const std::vector<CommandArgument>& arguments, SourceCheckSeam* seam, const FileCalls& calls) {
  try {
    return Run(arguments, seam, calls);
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
    return kExitFailed;
  } catch (const std::exception& e) {
    Complain(e.what());
    return kExitFailed;
  }
}

int CheckStandardOutput(int status) {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return status;
  Report("standard output", std::string(kStreamWriteError) + (flushed ? "" : ". " + ErrnoText(error)));
  return Worse(status, kExitFailed);
}

}  // namespace halvex

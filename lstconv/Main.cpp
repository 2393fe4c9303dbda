// lstconv: converts Halvex Backup task lists of version 3.x and 4.x into version 5.x from the
// command line. The one place where failures become messages and exit codes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// What a failed conversion says, and its exit code.
int Failed(const std::string& source, const std::string& destination, const ConvertError& e) {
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
}

// Lists converted but not yet in place. A batch's lists reach the disk a group at a time: the
// write-back of every file is started, then each is waited for, which the file system serves
// with one commit of its journal for the whole group rather than one a list; only then is each
// destination replaced (its source checked once more just before), and each folder synced once.
// A list is never renamed before it is on the disk, so a crash at any moment leaves every
// destination its old whole list or its new one. The group is bounded, as each list in it holds
// a file open.
class CommitGroup {
 public:
  static constexpr std::size_t kLimit = 256;

  // `destinations`, for a batch, is asked just before each rename whether a list written earlier
  // is there now (a name that named nothing when the list was converted may name a result by
  // then), and told of each rename.
  explicit CommitGroup(BatchDestinations* destinations) : destinations_(destinations) {}
  CommitGroup(const CommitGroup&) = delete;
  CommitGroup& operator=(const CommitGroup&) = delete;

  bool Full() const { return members_.size() >= kLimit; }
  // Job `index` of the batch waits for the next Flush.
  void Add(const Job& job, std::size_t index, ConvertedList list) { members_.push_back({job, index, std::move(list)}); }

  // Every waiting list put in place, each saying what became of it; the worst result.
  int Flush() {
    int code = kExitConverted;
    for (Member& m : members_) m.list.StartWriteBack();
    for (Member& m : members_) {
      try {
        m.list.MakeDurable();
      } catch (const ConvertError& e) {
        code = Worse(code, Failed(m.job.source, m.job.destination, e));
        m.failed = true;
      }
    }
    std::vector<std::string> folders;
    for (Member& m : members_) {
      if (m.failed) continue;
      if (const std::string refusal = destinations_ ? destinations_->AlreadyWritten(m.index) : std::string();
          !refusal.empty()) {
        Report(m.job.source, refusal);
        code = Worse(code, kExitFailed);
        continue;
      }
      try {
        m.list.Replace();
      } catch (const ConvertError& e) {
        code = Worse(code, Failed(m.job.source, m.job.destination, e));
        continue;
      }
      if (destinations_) destinations_->Written(m.index);
      const std::string& destination = m.job.destination;
      // With the list itself on standard output, what was done goes beside it to stderr.
      Say(destination == kStandardOutput ? StandardStream::kError : StandardStream::kOutput,
          m.job.source + ": converted from " + ListVersionName(m.list.result.version) + " into " + destination + " (" +
              std::to_string(m.list.result.lines) + " lines)\n");
      // The list is converted; what its file could not keep (another user's ownership) is said.
      if (!m.list.result.notKept.empty()) Report(destination, m.list.result.notKept);
      if (std::string folder = m.list.Folder(); !folder.empty()) folders.push_back(std::move(folder));
    }
    members_.clear();
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
      if (const std::string reason = SyncFolder(folder); !reason.empty()) {
        Report(folder, "Cannot sync the folder: its new names may not survive a power cut. " + reason);
        code = Worse(code, kExitFailed);
      }
    return code;
  }

 private:
  struct Member {
    Job job;
    std::size_t index;
    ConvertedList list;
    bool failed = false;  // not on the disk: left out, its destination untouched
  };
  BatchDestinations* destinations_;
  std::vector<Member> members_;
};

// Converts one list with `checks` into its temporary file, which is left in `converted` to be put
// in place; says what else became of it.
int RunConversion(const Job& job, const LstconvOptions& options, const ReadChecks& checks,
                  std::optional<ConvertedList>& converted) {
  const std::string& source = job.source;
  try {
    ConvertedList list =
        ConvertListFileUnreplaced(source, job.destination, options.settings, RecordWriter::kDefaultBatchLines, checks);
    if (const std::string_view refusal = RefusalMessage(list.result.version); !refusal.empty()) {
      Report(source, std::string(refusal));
      // A version 5 list needs nothing; an unknown one is a failure.
      return list.result.version == ListVersion::kV5 ? kExitNothingToConvert : kExitFailed;
    }
    converted.emplace(std::move(list));
    return kExitConverted;
  } catch (const ConvertError& e) {
    return Failed(source, job.destination, e);
  } catch (const std::bad_alloc&) {
    Report(source, "Out of memory");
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
#ifdef LSTCONV_TEST_HOOKS
  checks.beforeSourceCheck = SourceChangerFor(source);
#endif
  std::optional<ConvertedList> converted;
  const int code = RunConversion(job, options, checks, converted);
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
  if (options.mode == LstconvMode::kConvertOne) {
    CommitGroup group(nullptr);
    const int code = ConvertJob(jobs[0], run, group, 0);
    return Worse(code, group.Flush());
  }
  BatchDestinations destinations(jobs);
  CommitGroup group(&destinations);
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
  return Worse(code, group.Flush());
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
  // An interrupted run leaves nothing behind: a batch's group and the report may all have named
  // temporary files where there is no /proc to link an unnamed one.
  halvex::TrackPendingTemporaryFiles(halvex::CommitGroup::kLimit + 2);
  halvex::RemoveTemporaryFileOnInterrupt();
  return halvex::CheckStandardOutput(halvex::RunCatchingAll(halvex::ProgramArguments(argc, argv)));
}

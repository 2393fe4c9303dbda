// lstconv: converts Halvex Backup task lists of version 3.x and 4.x into version 5.x from the
// command line. The one place where failures become messages and exit codes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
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

int ConvertOne(const std::string& source, const std::string& destination, const LstconvOptions& options,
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
    return kExitConverted;
  } catch (const ConvertError& e) {
    switch (e.Kind()) {
      case ConvertErrorKind::kLine: Report(source, "line " + std::to_string(e.LineNumber()) + ": " + e.what()); break;
      // The message names no file: a full disk, say.
      case ConvertErrorKind::kWrite:
        Report(source, std::string(e.what()) + " while writing \"" + destination + "\"");
        break;
      default: Report(source, e.what()); break;
    }
    return kExitFailed;
  }
}

// The source or destination that the report file would overwrite, if any: the report is created
// before any list is read, so a report named like a source would empty it.
std::optional<std::string> ListNamedByReport(const LstconvOptions& options) {
  if (options.report.empty() || options.report == "-") return std::nullopt;
  std::vector<std::string> lists = options.files;
  if (options.mode == LstconvMode::kConvertMany)
    for (const std::string& file : options.files) lists.push_back(JoinPath(options.outDir, file));
  for (const std::string& list : lists) {
    std::error_code error;
    if (fs::exists(list, error) && fs::exists(options.report, error)) {
      if (fs::equivalent(options.report, list, error)) return list;
      continue;
    }
    // One of them does not exist yet: compare the paths as they would resolve.
    const fs::path report = fs::weakly_canonical(fs::absolute(options.report, error), error);
    if (!error && report == fs::weakly_canonical(fs::absolute(list, error), error) && !error) return list;
  }
  return std::nullopt;
}

// One file converted with its reading events told to `events`.
int ConvertOne(const std::string& source, const std::string& destination, const LstconvOptions& options,
               EventReport& events) {
  // No one listens when nothing would be said: the conversion then runs at its full speed.
  ReadListener& listener = events.BeginFile(source);
  const bool heard = !options.report.empty() || !options.quiet || options.strict;
  const int code = ConvertOne(source, destination, options, ReadChecks{heard ? &listener : nullptr, options.strict});
  if (events.EndFile()) return code;
  Report(events.Path(), "Cannot write the report");
  return kExitFailed;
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
  } catch (const UsageError& e) {
    std::fprintf(stderr, "lstconv: %s\nTry 'lstconv --help'.\n", e.what());
    return kExitUsage;
  }
  std::optional<EventReport> events;
  if (options.mode == LstconvMode::kConvertOne || options.mode == LstconvMode::kConvertMany) {
    if (const std::optional<std::string> list = ListNamedByReport(options)) {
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
    case LstconvMode::kConvertOne: return ConvertOne(options.files[0], options.files[1], options, *events);
    case LstconvMode::kConvertMany: {
      // Two sources of the same name would land on one destination: the second must not replace
      // what the first has just written.
      std::set<std::string> written;
      // Nor may a destination be another of the sources, which would be lost before it is read:
      // every identity is taken before anything is written.
      const std::size_t count = options.files.size();
      std::vector<std::optional<FileIdentity>> sources(count), destinations(count);
      for (std::size_t i = 0; i < count; ++i) {
        sources[i] = IdentifyFile(options.files[i]);
        destinations[i] = IdentifyFile(JoinPath(options.outDir, options.files[i]));
      }
      int code = kExitConverted;
      for (std::size_t i = 0; i < count; ++i) {
        const std::string& file = options.files[i];
        const std::string destination = JoinPath(options.outDir, file);
        if (written.count(SameFileKey(destination))) {
          Report(file, "\"" + destination + "\" was already written from another file; not replaced");
          code = Worse(code, kExitFailed);
          continue;
        }
        // A destination that is its own source is converted in place, as with one file.
        if (destinations[i] && destinations[i] != sources[i]) {
          const auto other = std::find(sources.begin(), sources.end(), destinations[i]);
          if (other != sources.end()) {
            Report(file, "\"" + destination + "\" is the source \"" + options.files[other - sources.begin()] +
                             "\"; not replaced");
            code = Worse(code, kExitFailed);
            continue;
          }
        }
        const int result = ConvertOne(file, destination, options, *events);
        if (result == kExitConverted) written.insert(SameFileKey(destination));
        code = Worse(code, result);
      }
      return code;
    }
  }
  return kExitUsage;
}

// Anything that escaped the conversions, such as memory running out, is a failure too.
int RunCatchingAll(const std::vector<std::string>& args) {
  try {
    return Run(args);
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

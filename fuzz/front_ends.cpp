// Fuzzes the two roads a list takes through the converter against each other: lstconv streams the
// file through ConvertListFile, the window loads it whole, detects, refuses or runs, and saves. For
// any bytes both must give the same version, the same refusal, the same error at the same line, and
// the same saved lines, fields 18 (a new GUID) and 23 (scrambled with a random number) left aside.
// The first input byte picks the regional settings, the second the current year and the batch size
// of the writing thread; the rest is the list file.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommaText.h"
#include "ConversionRun.h"
#include "ConvertError.h"
#include "FileIo.h"
#include "FuzzCheck.h"
#include "FuzzLocales.h"
#include "ListFile.h"
#include "ListVersion.h"
#include "TaskList.h"

using namespace halvex;
namespace fs = std::filesystem;

namespace {

struct Failure {
  ConvertErrorKind kind;
  std::string message;
  std::size_t lineIndex;
  bool operator==(const Failure&) const = default;
};

struct Outcome {
  ListVersion version = ListVersion::kUnknown;
  std::optional<Failure> failure;
  std::vector<std::vector<std::string>> lines;  // the saved lines' items, fields 18 and 23 emptied
};

// A folder of this process's own, on a memory file system where there is one, removed at exit.
// Made with create_directory, which fails on an existing name, so two runs never share one; the
// replay of the corpus runs this on Windows too, where there is no mkdtemp.
class ScratchFolder {
 public:
  ScratchFolder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto unique = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt, unique = unique * 6364136223846793005ULL + 1442695040888963407ULL) {
      const fs::path candidate = base / ("halvex-front-ends." + std::to_string(unique % 1000000000ULL));
      std::error_code error;
      if (fs::create_directory(candidate, error)) {
        path_ = candidate.string();
        return;
      }
    }
    FuzzCheck(false, "cannot make a scratch folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The items of every line of saved bytes, each line ended by CR LF.
std::vector<std::vector<std::string>> SavedLines(std::string_view bytes) {
  std::vector<std::vector<std::string>> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    FuzzCheck(end != std::string_view::npos, "a saved list does not end with CR LF");
    std::vector<std::string> items = SplitCommaText(bytes.substr(0, end));
    FuzzCheck(items.size() == 28, "a saved line does not split into 28 items");
    items[17].clear();
    items[22].clear();
    lines.push_back(std::move(items));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// The window's road: the whole file loaded, detected, refused or converted, and joined for saving.
Outcome WholeList(std::string_view bytes, const ConversionSettings& settings) {
  Outcome outcome;
  const std::vector<std::string> lines = SplitListText(bytes);
  outcome.version = DetectVersion(lines, settings.keys.listKey, settings.listCodePage);
  if (!IsConvertible(outcome.version)) return outcome;
  try {
    outcome.lines = SavedLines(JoinListText(ConvertListLines(outcome.version, settings, lines)));
  } catch (const ConvertError& e) {
    outcome.failure = Failure{e.Kind(), e.what(), e.LineIndex()};
  }
  return outcome;
}

// lstconv's road: the file streamed into a destination, which exists afterwards only when the list
// was converted, with nothing else left beside it.
Outcome Streamed(std::string_view bytes, const ConversionSettings& settings, std::size_t batchLines) {
  static const ScratchFolder folder;
  const std::string source = folder.Path() + "/source.lst";
  const std::string destination = folder.Path() + "/dest.lst";
  std::ofstream(source, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  Outcome outcome;
  try {
    const ListFileResult result = ConvertListFile(source, destination, settings, batchLines);
    outcome.version = result.version;
    if (IsConvertible(result.version)) {
      outcome.lines = SavedLines(ReadWholeFile(destination));
      FuzzCheck(outcome.lines.size() == result.lines, "lstconv counted other lines than it wrote");
    }
  } catch (const ConvertError& e) {
    outcome.failure = Failure{e.Kind(), e.what(), e.LineIndex()};
    // The version is not reported with an error, but only a convertible list can fail at a line.
    outcome.version = DetectFirstLineVersion(SplitListText(bytes).at(0), settings.keys.listKey, settings.listCodePage);
  }
  const bool written = IsConvertible(outcome.version) && !outcome.failure;
  FuzzCheck(fs::exists(destination) == written, "lstconv wrote a refused or failed list, or lost a converted one");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
  FuzzCheck(entries == (written ? 2u : 1u), "lstconv left a file behind beside the destination");
  fs::remove(destination);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const LocaleValues& locale = FuzzLocale(data[0]);
  const int year = FuzzCurrentYear(data[1]);
  static constexpr std::size_t kBatchLines[] = {1, 2, 3, 512};
  const std::size_t batchLines = kBatchLines[(data[1] >> 4) % std::size(kBatchLines)];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const ConversionSettings settings{ConvertKeys{}, locale, year, kSingleByteCodePage};

  const Outcome whole = WholeList(bytes, settings);
  const Outcome streamed = Streamed(bytes, settings, batchLines);
  FuzzCheck(streamed.version == whole.version, "the two roads detected other versions");
  FuzzCheck(streamed.failure.has_value() == whole.failure.has_value(), "one road failed and the other did not");
  if (whole.failure) {
    FuzzCheck(streamed.failure->kind == whole.failure->kind, "the two roads failed with other kinds of error");
    FuzzCheck(streamed.failure->message == whole.failure->message, "the two roads failed with other messages");
    FuzzCheck(streamed.failure->lineIndex == whole.failure->lineIndex, "the two roads failed at other lines");
  }
  FuzzCheck(streamed.lines == whole.lines, "the two roads saved other lines");
  return 0;
}

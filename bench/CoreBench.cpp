// Google Benchmark cases for the core's hot paths: comma text, the scrambler, the readers of
// version 3 and 4 lines, the version 5 writer and one whole line of a conversion run.
#include <benchmark/benchmark.h>

#include "CommaText.h"
#include "ConversionRun.h"
#include "DateReading.h"
#include "NumberReading.h"
#include "NumberText.h"
#include "Scrambler.h"
#include "TaskLineV3.h"
#include "TaskLineV4.h"
#include "TaskLineV5.h"
#include "TimeReading.h"

namespace {

using namespace halvex;

const std::string kV4Line =
    "C:\\Data\\Folder,\"Backup job 17\",D:\\Backups\\Target,weekly,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc;*.xls,"
    "38353.5,3,$1,17,\"keep 5 versions\",";
// A line as make_list writes a big list's: quoted items with blanks in them.
const std::string kV4ListLine =
    "\"C:\\Data\\Folder 0\",\"Backup job 0\",D:\\Backups\\Target,once,FALSE,FALSE,TRUE,TRUE,TRUE,FALSE,*.doc;*.xls,"
    "38000.000,0,$0,0,\"keep 5 versions\",";
const std::string kV3Plain =
    "Backup job 17-*-*-C:\\Data\\Folder 17-*-*-12/31/2004-*-*-300-*-*-7-*-*-TRUE-*-*-FALSE-*-*-weekly-*-*-1140-*-*-"
    "9:30 PM-*-*-TRUE-*-*-FALSE-*-*-TRUE-*-*-FALSE-*-*-TRUE-*-*-*.doc;*.xls-*-*-D:\\Backups\\Target";

void SetBytes(benchmark::State& state, std::size_t perIteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

void BM_SplitCommaText(benchmark::State& state) {
  std::vector<std::string> items;
  for (auto _ : state) {
    SplitCommaText(kV4Line, items, kSingleByteCodePage);
    benchmark::DoNotOptimize(items.data());
  }
  SetBytes(state, kV4Line.size());
}
BENCHMARK(BM_SplitCommaText);

// The line of the other cases (0) and one of make_list's (1).
void BM_SplitCommaTextViews(benchmark::State& state) {
  const std::string& line = state.range(0) ? kV4ListLine : kV4Line;
  std::vector<std::string_view> items;
  std::string arena;
  for (auto _ : state) {
    SplitCommaTextViews(line, items, arena, kSingleByteCodePage);
    benchmark::DoNotOptimize(items.data());
  }
  SetBytes(state, line.size());
}
BENCHMARK(BM_SplitCommaTextViews)->Arg(0)->Arg(1);

void BM_JoinCommaText(benchmark::State& state) {
  const std::vector<std::string> items = SplitCommaText(kV4Line);
  for (auto _ : state) benchmark::DoNotOptimize(JoinCommaText(items));
  SetBytes(state, kV4Line.size());
}
BENCHMARK(BM_JoinCommaText);

void BM_Scramble(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Scramble(kV3Plain, kDefaultListKey));
  SetBytes(state, kV3Plain.size());
}
BENCHMARK(BM_Scramble);

void BM_Unscramble(benchmark::State& state) {
  const std::string scrambled = Scramble(kV3Plain, kDefaultListKey);
  for (auto _ : state) benchmark::DoNotOptimize(Unscramble(scrambled, kDefaultListKey));
  SetBytes(state, scrambled.size());
}
BENCHMARK(BM_Unscramble);

// A date of a few decimals, as most lists hold (0), and one of 17 digits (1), which takes from_chars.
void BM_ReadRealNumber(benchmark::State& state) {
  const char* text = state.range(0) ? "38353.895833333336" : "38353.5";
  double value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadRealNumber(text, '.', value));
}
BENCHMARK(BM_ReadRealNumber)->Arg(0)->Arg(1);

void BM_ReadWholeNumber(benchmark::State& state) {
  std::int32_t value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeNumber("$7FFFFFFF", value));
}
BENCHMARK(BM_ReadWholeNumber);

void BM_ReadTime(benchmark::State& state) {
  const LocaleValues locale;
  double value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadTime("9:30 PM", locale, value));
}
BENCHMARK(BM_ReadTime);

void BM_ReadDate(benchmark::State& state) {
  const LocaleValues locale;
  for (auto _ : state) benchmark::DoNotOptimize(ReadDate("12/31/2004", locale, 2026));
}
BENCHMARK(BM_ReadDate);

// A date whole or of a few decimals (0, 1), which take the short path, and one of a time of day (2).
void BM_RealNumberText(benchmark::State& state) {
  static constexpr double kValues[] = {38353.0, 38353.125, 38353.895833333336};
  char text[kNumberTextMax];
  const double value = kValues[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(FormatRealNumber(text, value, '.'));
}
BENCHMARK(BM_RealNumberText)->DenseRange(0, 2);

void BM_ParseV4Line(benchmark::State& state) {
  const LocaleValues locale;
  TBackUp4 record;
  V4LineScratch scratch;
  for (auto _ : state) {
    ParseV4Line(kV4Line, record, locale, kSingleByteCodePage, scratch);
    benchmark::DoNotOptimize(record.Number15);
  }
  SetBytes(state, kV4Line.size());
}
BENCHMARK(BM_ParseV4Line);

void BM_ParseV3Line(benchmark::State& state) {
  const LocaleValues locale;
  TBackUp3 record;
  for (auto _ : state) {
    ParseV3Line(kV3Plain, record, locale, 2026);
    benchmark::DoNotOptimize(record.Number9);
  }
  SetBytes(state, kV3Plain.size());
}
BENCHMARK(BM_ParseV3Line);

// Arg 1: the line of a big list, whose texts with blanks (and field 1 with its own quotes) are
// written quoted.
void BM_FormatV5Line(benchmark::State& state) {
  TBackUp4 v4;
  V4LineScratch scratch;
  ParseV4Line(state.range(0) ? kV4ListLine : kV4Line, v4, LocaleValues{}, kSingleByteCodePage, scratch);
  TBackUp5 v5;
  MapV4ToV5(v4, v5);
  std::string line;
  for (auto _ : state) {
    FormatV5Line(v5, kDefaultFieldKey, '.', kSingleByteCodePage, line);
    benchmark::DoNotOptimize(line.data());
  }
  SetBytes(state, line.size());
}
BENCHMARK(BM_FormatV5Line)->Arg(0)->Arg(1);

// One whole line through the fast path: the two halves on one thread, into a reused buffer.
void ConvertByFastPath(benchmark::State& state, ListVersion version, const std::string& stored) {
  ConversionRun run(version, ConversionSettings{ConvertKeys{}, LocaleValues{}, 2026, kSingleByteCodePage});
  TBackUp5 record;
  std::string line;
  for (auto _ : state) {
    run.ReadLine(stored, record);
    line.clear();
    run.AppendRecord(record, line);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ConvertLineV4(benchmark::State& state) { ConvertByFastPath(state, ListVersion::kV4, kV4Line); }
BENCHMARK(BM_ConvertLineV4);

void BM_ConvertLineV3(benchmark::State& state) {
  ConvertByFastPath(state, ListVersion::kV3, Scramble(kV3Plain, kDefaultListKey));
}
BENCHMARK(BM_ConvertLineV3);

// The reading half of a run, as lstconv's reading thread does it, with no listener (0) and with
// one that counts (1): what the reading events cost.
class CountingListener final : public ReadListener {
 public:
  void OnReadEvent(std::size_t, ReadEvent, int, std::string_view) override { ++events; }
  std::size_t events = 0;
};

void BM_ReadLine(benchmark::State& state) {
  const ListVersion version = state.range(0) == 3 ? ListVersion::kV3 : ListVersion::kV4;
  ConversionRun run(version, ConversionSettings{ConvertKeys{}, LocaleValues{}, 2026, kSingleByteCodePage});
  CountingListener listener;
  if (state.range(1)) run.SetListener(&listener);
  const std::string stored = version == ListVersion::kV3 ? Scramble(kV3Plain, kDefaultListKey) : std::string(kV4Line);
  TBackUp5 record;
  for (auto _ : state) {
    run.ReadLine(stored, record);
    benchmark::DoNotOptimize(record.Number15);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadLine)->ArgsProduct({{3, 4}, {0, 1}})->ArgNames({"version", "listener"});

}  // namespace

BENCHMARK_MAIN();

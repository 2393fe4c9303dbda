// make_list: writes task lists for the benchmarks and the test fixtures.
//   make_list v4 N           N synthetic version 4 lines
//   make_list v3 N [KEY]     N synthetic version 3 lines, scrambled under KEY (the default list key)
//   make_list scramble [KEY] every line of stdin scrambled under KEY, as a version 3 list
// In scramble mode {CR}, {LF} and {NUL} in a line stand for those bytes, and a line that begins
// with {RAW} is written as it stands, unscrambled: damaged lists for the tests are made so.
// Lines end with CR LF. The synthetic lines vary their numbers, dates and quoting from line to
// line so that every reader path is exercised.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "CommaText.h"
#include "Scrambler.h"
#include "Settings.h"

namespace {

using namespace halvex;

std::string V4Line(unsigned long i) {
  const char* kinds[] = {"once", "daily", "weekly", "monthly", "timer"};
  return JoinCommaText(
      {"C:\\Data\\Folder " + std::to_string(i), "Backup job " + std::to_string(i), "D:\\Backups\\Target", kinds[i % 5],
       i % 2 ? "TRUE" : "FALSE", "FALSE", "TRUE", i % 3 ? "FALSE" : "TRUE", "TRUE", "FALSE", "*.doc;*.xls",
       std::to_string(38000 + i % 2000) + "." + std::to_string(i % 1000 + 1000).substr(1), std::to_string(i % 300),
       "$" + std::to_string(i % 10), std::to_string(i), "keep 5 versions", ""});
}

std::string V3Plain(unsigned long i) {
  const char* kinds[] = {"Once", "DAILY", "weekly", "Monthly", "TIMER"};
  const std::string sep = "-*-*-";
  return "Backup job " + std::to_string(i) + sep + "C:\\Data\\Folder " + std::to_string(i) + sep +
         std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/" + std::to_string(1995 + i % 30) + sep +
         std::to_string(i % 300) + sep + std::to_string(i % 7) + sep + (i % 2 ? "TRUE" : "FALSE") + sep + "FALSE" +
         sep + kinds[i % 5] + sep + std::to_string(i % 5000) + sep + std::to_string(1 + i % 12) + ":" +
         std::to_string(10 + i % 50) + (i % 2 ? " PM" : " AM") + sep + "TRUE" + sep + "FALSE" + sep + "TRUE" + sep +
         "FALSE" + sep + "TRUE" + sep + "*.doc;*.xls" + sep + "D:\\Backups\\Target";
}

// A line of the scramble mode's input with {CR}, {LF} and {NUL} replaced by their bytes.
std::string WithControlBytes(std::string line) {
  static const std::pair<std::string, char> kNames[] = {{"{CR}", '\r'}, {"{LF}", '\n'}, {"{NUL}", '\0'}};
  for (const auto& [name, byte] : kNames)
    for (std::size_t at = 0; (at = line.find(name, at)) != std::string::npos; ++at)
      line.replace(at, name.size(), 1, byte);
  return line;
}

int Usage() {
  std::fputs("usage: make_list v4 N | make_list v3 N [KEY] | make_list scramble [KEY]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  static char buffer[1 << 20];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  // A fixed number keeps the output the same from run to run.
  auto scramble = [](const std::string& plain, const std::string& key, unsigned long i) {
    return ScrambleWithNumber(plain, key, static_cast<std::uint32_t>(4000 + (i * 7919) % 90000000));
  };
  if (mode == "scramble") {
    const std::string key = argc > 2 ? argv[2] : std::string(kDefaultListKey);
    std::string line;
    for (unsigned long i = 0; std::getline(std::cin, line); ++i) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const bool raw = line.rfind("{RAW}", 0) == 0;
      line = WithControlBytes(raw ? line.substr(5) : line);
      const std::string stored = (raw ? line : scramble(line, key, i)) + "\r\n";
      std::fwrite(stored.data(), 1, stored.size(), stdout);
    }
    return 0;
  }
  if (argc < 3 || (mode != "v4" && mode != "v3")) return Usage();
  const unsigned long count = std::strtoul(argv[2], nullptr, 10);
  const std::string key = argc > 3 ? argv[3] : std::string(kDefaultListKey);
  for (unsigned long i = 0; i < count; ++i) {
    const std::string line = mode == "v4" ? V4Line(i) : scramble(V3Plain(i), key, i);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fwrite("\r\n", 1, 2, stdout);
  }
  return 0;
}

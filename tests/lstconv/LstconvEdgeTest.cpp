// lstconv at the edges, end to end: a source that changes while it is converted, output that would
// land in a source, --strict into a stream, a report that names a list or cannot be written, the
// system's reason in every write error, and the smaller refusals. One table of situations, each in
// a folder of its own with the same small files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LstconvFixture.h"
#include "SourceChanger.h"

namespace fs = std::filesystem;
using namespace halvex;
using namespace halvex::test;

namespace {

#ifdef _WIN32
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

struct Situation {
  std::string name;
  std::vector<std::string> args;  // "@NAME": NAME in the situation's folder
  int exitCode;
  std::string inErr;                    // stderr holds this
  std::vector<std::string> unchanged;   // files that must be as they were
  std::string changeSource = {};        // run in process, the source changed (SourceChanger.h)
  std::vector<std::string> appended{};  // files that must be as they were with the changer's line
  std::string inOut = {};               // stdout holds this
  std::string shell = {};               // POSIX: run through sh with this after the command
  bool posixOnly = false;
  std::string aLacks = {};  // a.lst must not hold this
};

// Version 4 lines whose schedule word reads as its default: one report record each.
std::string DamagedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "C:\\Data" + std::to_string(i) +
            ",Job,D:\\T,Manually,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,"
            "120,keep,note\r\n";
  return text;
}

}  // namespace

TEST_F(Lstconv, AtTheEdgesNothingIsLostAndEveryErrorSaysWhy) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  const std::string appended = "appended\r\n";
  // A file-size limit of 64 KiB; the big lists need more than that.
  const std::string limited = "ulimit -f 128; exec \"$0\" \"$@\"";
  const std::vector<Situation> situations = {
      // A source that changes is never converted, and never overwritten.
      {"appended after the last byte was read",
       {"@a.lst", "@dest.lst"},
       1,
       "a.lst: changed while it was converted; not converted",
       {"dest.lst"},
       "append read a.lst",
       {"a.lst"},
       "",
       "",
       true},  // Windows lets no one write a list while lstconv reads it
      {"appended before it replaces itself",
       {"@a.lst", "@a.lst"},
       1,
       "a.lst: changed while it was converted; not converted",
       {},
       "append replace a.lst",
       {"a.lst"}},
      {"saved over before it replaces itself",
       {"@a.lst", "@a.lst"},
       1,
       "a.lst: changed while it was converted; not converted",
       {"a.lst"},
       "save-over replace a.lst"},
      {"changed in a batch that goes on",
       {"--out-dir", "@out", "@a.lst", "@b.lst"},
       1,
       "a.lst: changed while it was converted; not converted",
       {},
       "append replace a.lst",
       {"a.lst"},
       "b.lst: converted from 4.x"},
      // Output into a source.
      {"standard output appended to the source",
       {"@a.lst", "@dest.lst"},
       1,
       "a.lst: input file is output file (standard output)",
       {"a.lst", "dest.lst"},
       "",
       {},
       "",
       ">> a.lst",
       true},
      // The message itself goes where standard error goes, but no record does.
      {"--report - appended to the source",
       {"--report", "-", "@a.lst", "@dest.lst"},
       1,
       "",
       {"dest.lst"},
       "",
       {},
       "",
       "2>> a.lst",
       true,
       "source,line,event"},
      // --strict sends nothing before its verdict.
      {"--strict into standard output", {"--strict", "@damaged.lst", "-"}, 2, "--strict: cannot hold back", {}},
      {"--strict into a device",
       {"--strict", "@damaged.lst", "/dev/null"},
       2,
       "--strict: cannot hold back",
       {},
       "",
       {},
       "",
       "",
       true},
      // The report.
      {"--report a dangling link to DEST",
       {"--report", "@link.csv", "@a.lst", "@new.lst"},
       2,
       "names the list",
       {"a.lst"},
       "",
       {},
       "",
       "",
       true},
      {"--report over the file-size limit",
       {"--strict", "--report", "@report.csv", "@big-damaged.lst", "@dest.lst"},
       1,
       "report.csv\". File too large",
       {"report.csv", "dest.lst"},
       "",
       {},
       "",
       limited,
       true},
      // The system's reason in a write error.
      {"list over the file-size limit",
       {"@big.lst", "@dest.lst"},
       1,
       "dest.lst\". File too large",
       {"dest.lst"},
       "",
       {},
       "",
       limited,
       true},
      {"list into a full device",
       {"@a.lst", "/dev/full"},
       1,
       "Stream write error while writing \"/dev/full\". No space left on device",
       {},
       "",
       {},
       "",
       "",
       true},
      // The smaller points.
      {"--out-dir naming the lists' own folder",
       {"--out-dir", "@.", "@a.lst", "@b.lst"},
       1,
       "is this list itself; not converted (to convert a list in place, give it as both SOURCE and DEST)",
       {"a.lst", "b.lst"}},
      {"--out-dir naming a missing folder",
       {"--out-dir", "@missing", "@a.lst", "@b.lst"},
       1,
       "missing\" does not exist\n",
       {"a.lst", "b.lst"}},
      {"--short-date without a day",
       {"--short-date", "zzz", "@a.lst", "@dest.lst"},
       2,
       "--short-date: must hold a day, a month and a year",
       {"dest.lst"}},
      {"a byte-order mark in the summary",
       {"@bom.lst", "@dest.lst"},
       0,
       "bom.lst: 1 UTF-8 byte-order mark read as text; see --report",
       {}},
      {"a byte-order mark in the report",
       {"--report", "-", "@bom.lst", "@dest.lst"},
       0,
       "bom.lst,1,byte-order-mark,1,",
       {}},
      {"a byte-order mark under --strict",
       {"--strict", "@bom.lst", "@dest.lst"},
       1,
       "not converted: --strict refuses",
       {"dest.lst"}},
  };
  for (const Situation& s : situations) {
    if (s.posixOnly && !kPosix) continue;
    SCOPED_TRACE(s.name);
    const std::string folder = Path(std::to_string(&s - situations.data()));
    fs::create_directories(folder + "/out");
    auto write = [&](const std::string& name, const std::string& bytes) { WriteFileBytes(folder + "/" + name, bytes); };
    write("a.lst", v4);
    write("b.lst", v4);
    write("dest.lst", "OLD\r\n");
    write("report.csv", "OLD REPORT\n");
    write("damaged.lst", ReadWholeFile(Fixture("damaged-v4.lst")));
    // A clean list but for the mark, so that --strict refuses it for the mark alone.
    write("bom.lst",
          "\xEF\xBB\xBF"
          "C:\\Data,Job,D:\\T,daily,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note\r\n");
    write("big-damaged.lst", DamagedLines(3000));
    write("big.lst", ReadWholeFile(Fixture("sample-v4.lst")) + std::string(DamagedLines(3000)));
    if (kPosix) fs::create_symlink("new.lst", folder + "/link.csv");
    std::vector<std::string> before;
    for (const std::string& name : FileNamesIn(folder)) before.push_back(ReadWholeFile(folder + "/" + name));
    const std::vector<std::string> namesBefore = FileNamesIn(folder);

    std::vector<std::string> args;
    for (const std::string& arg : s.args) args.push_back(arg[0] == '@' ? folder + "/" + arg.substr(1) : arg);
    const std::string program = HostPath(LSTCONV_EXE);
    std::optional<SourceChanger> changer = SourceChanger::Parse(s.changeSource);
    ProgramResult r;
    if (changer) {
      r = RunInProcess(args, &*changer);
    } else if (s.shell.empty()) {
      r = RunProgram(program, args, dir_ + "/run");
    } else {
      // The redirections name files in the situation's folder.
      args.insert(args.begin(), {"-c", "cd '" + folder + "' && " + s.shell, program});
      if (s.shell.rfind("ulimit", 0) != 0) args[1] = "cd '" + folder + "' && exec \"$0\" \"$@\" " + s.shell;
      r = RunProgram("/bin/sh", args, dir_ + "/run");
    }

    EXPECT_EQ(r.exitCode, s.exitCode) << r.err;
    EXPECT_NE(r.err.find(s.inErr), std::string::npos) << "stderr: " << r.err;
    EXPECT_NE(r.out.find(s.inOut), std::string::npos) << "stdout: " << r.out;
    if (s.exitCode != 0) {
      EXPECT_EQ(r.out.find("\"\"\"C:\\"), std::string::npos) << "a list left: " << r.out;
    }
    EXPECT_EQ(FileNamesIn(folder), namesBefore) << "a temporary file stayed, or a file was lost";
    for (std::size_t i = 0; i < namesBefore.size(); ++i) {
      const std::string& name = namesBefore[i];
      const std::string now = ReadWholeFile(folder + "/" + name);
      if (std::find(s.unchanged.begin(), s.unchanged.end(), name) != s.unchanged.end()) {
        EXPECT_EQ(now, before[i]) << name << " changed";
      }
      if (name == "a.lst" && !s.aLacks.empty()) {
        EXPECT_EQ(now.find(s.aLacks), std::string::npos) << "a.lst: " << now;
      }
      if (std::find(s.appended.begin(), s.appended.end(), name) != s.appended.end()) {
        EXPECT_EQ(now, before[i] + appended) << name << " lost what was written into it meanwhile";
      }
    }
  }
}

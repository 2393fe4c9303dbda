// A batch on Windows through a recording call table: each list's temporary file is marked for
// deletion from its creation until the call before its rename through its handle, flushed first,
// and said converted only once renamed; a failure of the flush, of the clearing of the mark or of
// the rename leaves that list's old file whole, no temporary file, and no "converted" line.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "LstconvFixture.h"
#include "LstconvPlatform.h"
#include "RecordedFileCalls.h"
#include "win32/SystemErrorText.h"
#include "win32/SystemPath.h"
#include "win32/WideText.h"

using namespace halvex;
using namespace halvex::test;

namespace {

// lstconv's run in this process with standard output going, unbuffered, into the file `output`, so
// that where each recorded call found it says what had been printed by then.
ProgramResult RunIntoFile(const std::vector<std::string>& args, const FileCalls& calls, const std::string& output) {
  std::vector<CommandArgument> arguments;
  for (const std::string& arg : args) arguments.push_back({arg});
  std::fflush(stdout);
  const int kept = _dup(1);
  const int file =
      _wopen(win32::Utf8ToWide(output).c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  EXPECT_GE(file, 0) << output;
  _dup2(file, 1);
  _close(file);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  ::testing::internal::CaptureStderr();
  ProgramResult r;
  r.exitCode = CheckStandardOutput(RunLstconv(arguments, nullptr, calls));
  r.err = AsCollected(::testing::internal::GetCapturedStderr());
  std::fflush(stdout);
  _dup2(kept, 1);
  _close(kept);
  r.out = ReadFileBytes(output);
  return r;
}

}  // namespace

TEST_F(Lstconv, EachListIsMarkedUntilItsRenameAndSaidConvertedOnlyOnceRenamed) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  std::filesystem::create_directories(Path("out"));
  std::vector<std::string> sources;
  std::vector<std::string> args = {"--out-dir", Path("out")};
  for (int i = 0; i < 6; ++i) {
    const std::string name = "list" + std::to_string(i) + ".lst";
    Write(name, v4);
    if (i % 2 == 0) Write("out/" + name, "old list\r\n");  // half replace a file, half take a new name
    sources.push_back(Path(name));
    args.push_back(sources.back());
  }
  FileCallRecorder recorder;
  const ProgramResult r = RunIntoFile(args, recorder.Calls(), Path("said.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<RecordedCall> calls = recorder.Recorded();
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    const std::string destination = JoinPath(Path("out"), source);
    const std::string temporary = JoinPath(Path("out"), ".lstconv-" + source.substr(source.rfind('/') + 1) + ".tmp");
    EXPECT_EQ(SaveOrderFaults(calls, ToSystemPath(temporary).wide, ToSystemPath(destination).wide), "");
    EXPECT_EQ(ConvertedLines(destination).size(), 5u);
    const std::size_t line = r.out.find(source + ": converted from 4.x into " + destination + " ");
    ASSERT_NE(line, std::string::npos) << "no converted line in:\n" << r.out;
    const RecordedCall* rename = RenameOf(calls, ToSystemPath(temporary).wide);
    ASSERT_NE(rename, nullptr);
    EXPECT_LE(rename->saidSoFar, static_cast<std::int64_t>(line)) << "said converted before it was renamed";
  }
  const auto left = FileNamesIn(Path("out"));
  EXPECT_EQ(left.size(), sources.size()) << "a temporary file was left behind";
}

TEST_F(Lstconv, AFailedFlushRenameOrClearingOfTheMarkLeavesThatListOld) {
  const std::string v4 = ReadWholeFile(Fixture("sample-v4.lst"));
  const std::vector<std::string> names = {"a.lst", "b.lst", "c.lst"};
  const std::string failing = Path("b.lst");
  const std::string destination = JoinPath(Path("out"), failing);
  const std::string shown = "\"" + ToSystemPath(destination).shown + "\". ";
  const struct {
    RecordedCall::Kind call;
    DWORD code;
    std::string message;  // after "lstconv: SOURCE: ", before the system's reason
  } cases[] = {
      {RecordedCall::kFlush, ERROR_DISK_FULL, "Stream write error while writing \"" + destination + "\". "},
      {RecordedCall::kUnmark, ERROR_ACCESS_DENIED, "Cannot create file " + shown},
      {RecordedCall::kRename, ERROR_SHARING_VIOLATION, "Cannot create file " + shown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KindName(c.call));
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    std::vector<std::string> args = {"--quiet", "--out-dir", Path("out")};
    for (const std::string& name : names) {
      Write(name, v4);
      Write("out/" + name, "old " + name + "\r\n");
      args.push_back(Path(name));
    }
    FileCallRecorder recorder;
    recorder.Fail(c.call, ToSystemPath(JoinPath(Path("out"), ".lstconv-b.lst.tmp")).wide, c.code);
    const ProgramResult r = RunInProcess(args, nullptr, recorder.Calls());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "lstconv: " + failing + ": " + c.message + win32::SystemErrorText(c.code) + "\n");
    EXPECT_EQ(ReadWholeFile(destination), "old b.lst\r\n");
    EXPECT_EQ(r.out.find(failing + ": converted"), std::string::npos) << r.out;
    for (const std::string name : {"a.lst", "c.lst"}) {
      EXPECT_EQ(ConvertedLines(Path("out/" + name)).size(), 5u) << name;
      EXPECT_NE(r.out.find(Path(name) + ": converted"), std::string::npos) << r.out;
    }
    const auto left = FileNamesIn(Path("out"));
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), std::set<std::string>(names.begin(), names.end()))
        << "a temporary file was left behind";
  }
}

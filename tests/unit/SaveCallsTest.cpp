// A save on Windows through a recording call table: the temporary file is marked for deletion from
// its creation until the call before its rename through its handle, flushed first, and a failure of
// any of those calls leaves the old file whole and no temporary file.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConvertError.h"
#include "FileBytes.h"
#include "FileIo.h"
#include "FolderListing.h"
#include "FolderTree.h"
#include "RecordedFileCalls.h"
#include "win32/ScopedHandle.h"
#include "win32/SystemErrorText.h"
#include "win32/SystemPath.h"
#include "win32/WideText.h"

using namespace halvex;
using namespace halvex::test;
namespace fs = std::filesystem;

namespace {

// The window's prefix.
constexpr std::string_view kPrefix = "hx";

class SaveCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::u8string dir = (fs::temp_directory_path() /
                               ("halvex-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                  .u8string();
    dir_.assign(dir.begin(), dir.end());
    RemoveTree(dir_);
    ASSERT_TRUE(MakeFolder(dir_));
  }
  void TearDown() override { RemoveTree(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }
  // The full name the system is given for the temporary file of `name`.
  std::wstring Temporary(const std::string& name) const {
    return ToSystemPath(Path(std::string(kPrefix) + name + ".tmp")).wide;
  }
  std::vector<std::string> Files() const { return FileNamesIn(dir_); }

  std::string dir_;
};

// The calls made on the file created as `temporary` between its first call and its first write.
std::vector<RecordedCall::Kind> BeforeTheFirstWrite(const std::vector<RecordedCall>& calls,
                                                    const std::wstring& temporary) {
  std::vector<RecordedCall::Kind> kinds;
  for (const RecordedCall& call : calls) {
    if (call.file != temporary || call.kind == RecordedCall::kCreate) continue;
    if (call.kind == RecordedCall::kWrite) break;
    if (call.succeeded) kinds.push_back(call.kind);
  }
  return kinds;
}

}  // namespace

TEST_F(SaveCalls, TheTemporaryFileIsMarkedFromItsCreationUntilItsRenameThroughItsHandle) {
  const struct {
    const char* what;
    bool old;
    std::vector<RecordedCall::Kind> beforeWriting;
  } cases[] = {
      {"a new destination", false, {RecordedCall::kMark}},
      // The replaced file's attributes and security are given through the handle, once it is marked.
      {"a hidden destination replaced",
       true,
       {RecordedCall::kMark, RecordedCall::kAttributes, RecordedCall::kSecurity}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string destination = Path("list.lst");
    DeleteFileW(ToSystemPath(destination).wide.c_str());
    if (c.old) {
      WriteFileBytes(destination, "old list");
      ASSERT_TRUE(SetFileAttributesW(ToSystemPath(destination).wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    }
    FileCallRecorder recorder;
    WriteFileAtomically(destination, "converted list", kPrefix, recorder.Calls());
    const std::vector<RecordedCall> calls = recorder.Recorded();
    EXPECT_EQ(SaveOrderFaults(calls, Temporary("list.lst"), ToSystemPath(destination).wide), "");
    EXPECT_EQ(BeforeTheFirstWrite(calls, Temporary("list.lst")), c.beforeWriting);
    EXPECT_EQ(ReadWholeFile(destination), "converted list");
    EXPECT_EQ(Files(), std::vector<std::string>{"list.lst"});
  }
}

// Each call that puts the file in place, made to fail: the reason reaches the user, the old list
// stays whole, and the temporary file goes.
TEST_F(SaveCalls, AFailedFlushRenameOrMarkLeavesTheOldFileAndNoTemporaryFile) {
  const std::string destination = Path("list.lst");
  const std::string file = "\"" + ToSystemPath(destination).shown + "\". ";
  const struct {
    RecordedCall::Kind failing;
    DWORD code;
    std::string message;
  } cases[] = {
      {RecordedCall::kFlush, ERROR_DISK_FULL, "Stream write error. "},
      {RecordedCall::kUnmark, ERROR_ACCESS_DENIED, "Cannot create file " + file},
      {RecordedCall::kRename, ERROR_SHARING_VIOLATION, "Cannot create file " + file},
      {RecordedCall::kMark, ERROR_INVALID_PARAMETER, "Cannot create file " + file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KindName(c.failing));
    WriteFileBytes(destination, "old list");
    FileCallRecorder recorder;
    recorder.Fail(c.failing, Temporary("list.lst"), c.code);
    try {
      WriteFileAtomically(destination, "converted list", kPrefix, recorder.Calls());
      ADD_FAILURE() << "the save did not fail";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), c.message + win32::SystemErrorText(c.code));
    }
    EXPECT_EQ(ReadWholeFile(destination), "old list");
    EXPECT_EQ(Files(), std::vector<std::string>{"list.lst"}) << "a temporary file was left behind";
  }
}

// What a killed save left under the temporary name goes at the next save of that destination;
// while another program holds it open, the save fails with the system's reason and touches nothing.
TEST_F(SaveCalls, ALeftoverTemporaryFileIsReplacedUnlessItIsHeldOpen) {
  const std::string destination = Path("list.lst");
  const std::string leftover = Path("hxlist.lst.tmp");
  WriteFileBytes(destination, "old list");
  WriteFileBytes(leftover, "half a list");
  {
    const win32::FileHandle held(
        CreateFileW(ToSystemPath(leftover).wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    try {
      WriteFileAtomically(destination, "converted list", kPrefix);
      ADD_FAILURE() << "the save did not fail";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + ToSystemPath(destination).shown + "\". " +
                                           win32::SystemErrorText(ERROR_SHARING_VIOLATION));
    }
  }
  EXPECT_EQ(ReadWholeFile(destination), "old list");
  EXPECT_EQ(ReadWholeFile(leftover), "half a list");
  WriteFileAtomically(destination, "converted list", kPrefix);
  EXPECT_EQ(ReadWholeFile(destination), "converted list");
  EXPECT_EQ(Files(), std::vector<std::string>{"list.lst"});
}

// A destination whose name is near the longest a file system takes: its temporary name keeps the
// start and ends in a hash of the whole, so that two such destinations do not share one.
TEST_F(SaveCalls, ATemporaryNameStaysWithinTheLongestNameAFileSystemTakes) {
  const std::string start(240, 'n');
  const std::vector<std::string> names = {start + "-first.lst", start + "-second.lst"};
  std::vector<std::wstring> temporaries;
  for (const std::string& name : names) {
    FileCallRecorder recorder;
    WriteFileAtomically(Path(name), "converted " + name, kPrefix, recorder.Calls());
    for (const RecordedCall& call : recorder.Recorded())
      if (call.kind == RecordedCall::kCreate && call.succeeded) temporaries.push_back(call.file);
  }
  ASSERT_EQ(temporaries.size(), 2u);
  for (const std::wstring& temporary : temporaries) {
    const std::wstring name = temporary.substr(temporary.find_last_of(L'\\') + 1);
    EXPECT_EQ(name.size(), 255u) << win32::WideToUtf8(name);
    EXPECT_EQ(name.rfind(L"hx" + std::wstring(200, L'n'), 0), 0u) << win32::WideToUtf8(name);
    EXPECT_TRUE(name.ends_with(L".tmp")) << win32::WideToUtf8(name);
  }
  EXPECT_NE(temporaries[0], temporaries[1]);
  for (const std::string& name : names) EXPECT_EQ(ReadWholeFile(Path(name)), "converted " + name);
  EXPECT_EQ(Files().size(), 2u);
}

// Two writers of one destination at once in a process (a batch converting two lists into one file,
// which refuses the second only when it would replace it): the second takes a name of its own, and
// neither takes the other's file for a leftover.
TEST_F(SaveCalls, TwoWritersOfOneDestinationTakeNamesOfTheirOwn) {
  const std::string destination = Path("list.lst");
  {
    FileCallRecorder recorder;
    AtomicFileWriter first(destination, kPrefix, recorder.Calls());
    AtomicFileWriter second(destination, kPrefix, recorder.Calls());
    first.Write("first");
    second.Write("second");
    first.Commit();
    std::vector<std::wstring> created;
    for (const RecordedCall& call : recorder.Recorded())
      if (call.kind == RecordedCall::kCreate && call.succeeded) created.push_back(call.file);
    EXPECT_EQ(created, (std::vector<std::wstring>{Temporary("list.lst"), ToSystemPath(Path("hxlist.lst~1.tmp")).wide}));
  }
  EXPECT_EQ(ReadWholeFile(destination), "first");
  EXPECT_EQ(Files(), std::vector<std::string>{"list.lst"});
}

// Reading lists and saving them as a transaction: a failure never costs the destination.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConvertError.h"
#include "FileIo.h"

using namespace halvex;
namespace fs = std::filesystem;

namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("halvex-fileio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) { return ReadWholeFile(path); }
  std::size_t FileCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++n;
    return n;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(FileIoTest, WritesANewFileAndReplacesAnOldOne) {
  const std::string path = Path("list.lst");
  WriteFileAtomically(path, "first");
  EXPECT_EQ(Get(path), "first");
  WriteFileAtomically(path, std::string("second\0x", 8));
  EXPECT_EQ(Get(path), std::string("second\0x", 8));
  EXPECT_EQ(FileCount(), 1u) << "a temporary file was left behind";
}

TEST_F(FileIoTest, AnUncommittedWriteLeavesTheDestinationAndNoTemporaryFile) {
  const std::string path = Path("list.lst");
  Put(path, "good list");
  {
    AtomicFileWriter writer(path);
    writer.Write("half of a new");
  }
  EXPECT_EQ(Get(path), "good list");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FileIoTest, OpeningAMissingFileNamesItAndTheReason) {
  const std::string path = Path("missing.lst");
  try {
    ReadWholeFile(path);
    FAIL() << "no error for a missing file";
  } catch (const ConvertError& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.Kind(), ConvertErrorKind::kOpen);
    EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
    EXPECT_NE(message.find("missing.lst\". "), std::string::npos) << message;
    EXPECT_NE(message.back(), '.') << "the system's reason keeps no full stop: " << message;
    EXPECT_GT(message.size(), message.find("\". ") + 3) << "no reason given: " << message;
  }
}

TEST_F(FileIoTest, ADestinationInAMissingFolderCannotBeCreated) {
  const std::string path = (dir_ / "no such folder" / "out.lst").string();
  try {
    WriteFileAtomically(path, "x");
    FAIL() << "no error for a missing folder";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.Kind(), ConvertErrorKind::kCreate);
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"", 0), 0u) << e.what();
  }
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(FileIoTest, AReadOnlyDestinationIsRefusedAndKept) {
  const std::string path = Path("locked.lst");
  Put(path, "keep me");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_THROW(WriteFileAtomically(path, "new"), ConvertError);
  EXPECT_EQ(Get(path), "keep me");
  EXPECT_EQ(FileCount(), 1u);
}

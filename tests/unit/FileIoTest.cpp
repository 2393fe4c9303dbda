// Reading lists and saving them as a transaction: a failure never costs the destination.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <sddl.h>

#include "win32/ScopedHandle.h"
#include "win32/WideText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include "ConvertError.h"
#include "FileBytes.h"
#include "FileIo.h"
#include "FolderListing.h"
#include "FolderTree.h"

using namespace halvex;
using halvex::test::Literal;
using halvex::test::MakeFolder;
using halvex::test::RemoveTree;
namespace fs = std::filesystem;

namespace {

// The program's own start of its temporary files' names.
constexpr std::string_view kPrefix = ".test-";

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("halvex-fileio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    RemoveTree(Utf8(dir_));
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) { test::WriteFileBytes(path, bytes); }
  static std::string Get(const std::string& path) { return ReadWholeFile(path); }
  std::size_t FileCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++n;
    return n;
  }
  fs::path dir_;
};

}  // namespace

// A name outside the ANSI code page of Windows (Polish and Japanese) and a path over MAX_PATH (260
// characters) are written, replaced, read and identified, and a missing file there is named whole.
TEST_F(FileIoTest, NamesOutsideTheAnsiCodePageAndPathsOverMaxPath) {
#ifdef _WIN32
  // Under code page 1250 or 932 these names would fit the ANSI calls too, and prove nothing.
  ASSERT_EQ(GetACP(), 1252u) << "the Wine session must run with LANG=C.UTF-8 (code page 1252)";
#endif
  const std::string separator = Utf8(fs::path("/").make_preferred());
  std::string deep = Utf8(dir_);
  while (deep.size() < 280) {
    deep += separator + std::string(40, 'd') + std::to_string(deep.size());
    ASSERT_TRUE(MakeFolder(deep)) << "cannot create " << deep;
  }
  const struct {
    const char* what;
    std::string folder;
    std::string name;
  } cases[] = {{"a Polish and Japanese name", Utf8(dir_), "\u0141\u00f3d\u017a-\u65e5\u672c.lst"},
               {"a path over 260 characters", deep, "list.lst"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.folder + separator + c.name;
    WriteFileAtomically(path, "first", kPrefix);
    WriteFileAtomically(path, "second", kPrefix);
    EXPECT_EQ(Get(path), "second");
    EXPECT_TRUE(IdentifyFile(path).has_value()) << "the file was not found by its name";
    EXPECT_EQ(test::FileNamesIn(Literal(c.folder)), std::vector<std::string>{c.name})
        << "another name was written, or a temporary file left";

    const std::string missing = c.folder + separator + "missing-" + c.name;
    try {
      ReadWholeFile(missing);
      ADD_FAILURE() << "no error for a missing file";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.what();
    }
  }
}

TEST_F(FileIoTest, WritesANewFileAndReplacesAnOldOne) {
  const std::string path = Path("list.lst");
  WriteFileAtomically(path, "first", kPrefix);
  EXPECT_EQ(Get(path), "first");
  WriteFileAtomically(path, std::string("second\0x", 8), kPrefix);
  EXPECT_EQ(Get(path), std::string("second\0x", 8));
  EXPECT_EQ(FileCount(), 1u) << "a temporary file was left behind";
}

// A destination missing when its list was written may be made by someone else before the list is
// committed: the complete list still replaces it whole, as it would replace an old one.
TEST_F(FileIoTest, ADestinationMadeBeforeTheCommitIsReplacedWhole) {
  const std::string path = Path("list.lst");
  AtomicFileWriter writer(path, kPrefix);
  writer.Write("converted list");
  Put(path, "made meanwhile");
  writer.Commit();
  EXPECT_EQ(Get(path), "converted list");
  EXPECT_EQ(FileCount(), 1u) << "a temporary file was left behind";
}

#ifndef _WIN32
// A new file gets what any new file gets, 0666 less the umask, whichever way it was named (a
// temporary name starts as 0600).
TEST_F(FileIoTest, ANewFileHasTheModeThatTheUmaskGives) {
  const mode_t mask = umask(022);
  umask(mask);
  const std::string path = Path("list.lst");
  WriteFileAtomically(path, "list", kPrefix);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}
#endif

// A long file is put on its way to the disk while it is written, by steps and by syncs on a thread
// of their own: its bytes still arrive whole and in order, and nothing else is left.
TEST_F(FileIoTest, ALongFileWrittenInPiecesArrivesWhole) {
  const std::string path = Path("long.lst");
  std::string expected;
  {
    AtomicFileWriter writer(path, kPrefix);
    // Pieces of an odd size, so that no step ends where a piece does; each piece tells its number.
    for (int piece = 0; piece < 40; ++piece) {
      std::string bytes((1 << 20) + 7, static_cast<char>('a' + piece % 26));
      bytes.replace(0, 8, std::to_string(10000000 + piece));
      writer.Write(bytes);
      expected += bytes;
    }
    writer.Commit();
  }
  EXPECT_TRUE(Get(path) == expected) << "the file that arrived is not the one written";
  EXPECT_EQ(FileCount(), 1u) << "a temporary file was left behind";
}

TEST_F(FileIoTest, AnUncommittedWriteLeavesTheDestinationAndNoTemporaryFile) {
  const std::string path = Path("list.lst");
  Put(path, "good list");
  {
    AtomicFileWriter writer(path, kPrefix);
    writer.Write("half of a new");
    // Named at once where the system keeps no unnamed file (Windows, Linux without /proc): by the
    // prefix its program chose.
    for (const std::string& name : test::FileNamesIn(Utf8(dir_))) {
      if (name != "list.lst") {
        EXPECT_EQ(name.rfind(kPrefix, 0), 0u) << name;
      }
    }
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
    WriteFileAtomically(path, "x", kPrefix);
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
  EXPECT_THROW(WriteFileAtomically(path, "new", kPrefix), ConvertError);
  EXPECT_EQ(Get(path), "keep me");
  EXPECT_EQ(FileCount(), 1u);
}

// What a replaced file had of its own stays: as `sed -i` keeps it.
TEST_F(FileIoTest, AReplacedFileKeepsItsModeOwnerAndAttributes) {
  const std::string path = Path("list.lst");
  Put(path, "old");
#ifdef _WIN32
  // Hidden, and a protected DACL that lets in only this user and the system, unlike a new file.
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
  HANDLE opened = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened));
  const win32::ScopedHandle<HANDLE, &CloseHandle> token(opened);
  alignas(TOKEN_USER) char user[256];
  DWORD size = 0;
  const bool known = GetTokenInformation(token.Get(), TokenUser, user, sizeof user, &size);
  char* sid = nullptr;
  ASSERT_TRUE(known && ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &sid));
  const std::string sddl = std::string("D:P(A;;FA;;;SY)(A;;FA;;;") + sid + ")";
  LocalFree(sid);
  PSECURITY_DESCRIPTOR readOnly = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &readOnly, nullptr));
  ASSERT_TRUE(SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, readOnly));
  LocalFree(readOnly);
  auto dacl = [](const std::string& file) {
    char descriptor[4096];
    DWORD size = 0;
    char* text = nullptr;
    if (!GetFileSecurityA(file.c_str(), DACL_SECURITY_INFORMATION, descriptor, sizeof descriptor, &size) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, nullptr))
      return std::string("unreadable");
    const std::string result = text;
    LocalFree(text);
    return result;
  };
  Put(Path("fresh.lst"), "");
  const std::string fresh = dacl(Path("fresh.lst")), before = dacl(path);
  fs::remove(Path("fresh.lst"));
  ASSERT_NE(before, fresh) << "the DACL set is that of any new file";
  WriteFileAtomically(path, "new", kPrefix);
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
  EXPECT_EQ(dacl(path), before);
#else
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  }
  // A user attribute, and an ACL granting user 4321 read and write (its binary xattr form).
  const std::uint32_t acl[] = {2,          0x00060001, 0xffffffff, 0x00060002, 4321,      0x00040004,
                               0xffffffff, 0x00060010, 0xffffffff, 0x00000020, 0xffffffff};
  ASSERT_EQ(setxattr(path.c_str(), "user.halvex", "kept", 4, 0), 0) << std::strerror(errno);
  const bool acls = setxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteFileAtomically(path, "new", kPrefix);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (root) {
    EXPECT_EQ(std::make_pair(after.st_uid, after.st_gid), std::make_pair(uid_t{65534}, gid_t{65534}));
  }
  char value[16] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.halvex", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  std::uint32_t keptAcl[16] = {};
  if (acls) {
    EXPECT_EQ(getxattr(path.c_str(), "system.posix_acl_access", keptAcl, sizeof keptAcl), ssize_t{sizeof acl});
    EXPECT_EQ(std::memcmp(keptAcl, acl, sizeof acl), 0);
  }
#endif
  EXPECT_EQ(Get(path), "new");
  EXPECT_EQ(FileCount(), 1u);
}

#ifndef _WIN32
// A link is followed: the file it points to is converted, and the link stays a link. A FIFO is no
// file to replace: what is written goes into it, and it stays a FIFO.
TEST_F(FileIoTest, ALinkIsFollowedAndAFifoWrittenInto) {
  Put(Path("real.lst"), "old");
  fs::create_symlink("real.lst", Path("link.lst"));
  WriteFileAtomically(Path("link.lst"), "new", kPrefix);
  EXPECT_TRUE(fs::is_symlink(Path("link.lst")));
  EXPECT_EQ(Get(Path("real.lst")), "new");

  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteFileAtomically(Path("fifo"), "into the pipe", kPrefix);
  char received[32] = {};
  EXPECT_EQ(read(reader, received, sizeof received), 13);
  close(reader);
  EXPECT_STREQ(received, "into the pipe");
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_EQ(FileCount(), 3u);
}
#endif

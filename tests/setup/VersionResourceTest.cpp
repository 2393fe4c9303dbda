// Reads the version resources back from the built svcsetup.exe and legacysetup.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakerNotice.h"

namespace halvex {
namespace {

// The build hands over Unix paths; under Wine they lie on drive Z:.
std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path.rfind('\\', 0) == 0 ? "Z:" + path : path;
}

std::string StringValue(const std::vector<char>& block, const std::string& name) {
  char* value = nullptr;
  UINT size = 0;
  const std::string query = "\\StringFileInfo\\040904E4\\" + name;
  if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &size) || !value) return "<missing>";
  return std::string(value, size > 0 ? size - 1 : 0);
}

struct ProgramCase {
  const char* path;
  const char* originalFilename;
};

class VersionResourceTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(VersionResourceTest, CarriesVersionOneAndTheMakersNotice) {
  const ProgramCase& c = GetParam();
  const std::string path = WindowsPath(c.path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_NE(0u, size) << "no version resource in " << path << " (error " << GetLastError() << ")";
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data())) << path;

  EXPECT_EQ("1.0.0.0", StringValue(block, "FileVersion")) << path;
  EXPECT_EQ("1.0.0.0", StringValue(block, "ProductVersion")) << path;
  EXPECT_EQ(HALVEX_MAKER_NOTICE, StringValue(block, "LegalCopyright")) << path;
  EXPECT_EQ(c.originalFilename, StringValue(block, "OriginalFilename")) << path;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) && fixed) << path;
  EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS) << "file version 1.0 expected in " << path;
  EXPECT_EQ(0u, fixed->dwFileVersionLS) << "file version x.x.0.0 expected in " << path;
  EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS) << "product version 1.0 expected in " << path;
  EXPECT_EQ(0u, fixed->dwProductVersionLS) << "product version x.x.0.0 expected in " << path;
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResourceTest,
                         ::testing::Values(ProgramCase{HALVEX_SVCSETUP_EXE, "svcsetup.exe"},
                                           ProgramCase{HALVEX_LEGACYSETUP_EXE, "legacysetup.exe"}));

}  // namespace
}  // namespace halvex

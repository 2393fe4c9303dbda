// Reads the version resources back from the built svcsetup.exe and legacysetup.exe.
#include <gtest/gtest.h>

#include "HostPath.h"
#include "MakerNotice.h"
#include "VersionResource.h"

namespace halvex {
namespace {

struct ProgramCase {
  const char* path;
  const char* originalFilename;
};

class VersionResourceTest : public ::testing::TestWithParam<ProgramCase> {};

// The version is stored twice, as strings and as numbers in the fixed block, and one can change
// without the other, so both are checked.
TEST_P(VersionResourceTest, CarriesVersionOneAndTheMakersNotice) {
  const ProgramCase& c = GetParam();
  const std::string path = test::HostPath(c.path);
  const test::VersionResource version(path);
  // A fatal check: the reads below have nothing to work on without a resource.
  ASSERT_TRUE(version.Present()) << "no version resource in " << path << " (error " << version.Error() << ")";

  EXPECT_EQ("1.0.0.0", version.String("FileVersion")) << path;
  EXPECT_EQ("1.0.0.0", version.String("ProductVersion")) << path;
  EXPECT_EQ(HALVEX_MAKER_NOTICE, version.String("LegalCopyright")) << path;
  EXPECT_EQ(c.originalFilename, version.String("OriginalFilename")) << path;

  // The pointer is checked before the fields are read through it.
  const VS_FIXEDFILEINFO* fixed = version.Fixed();
  ASSERT_TRUE(fixed) << path;
  // Each DWORD packs two 16-bit parts, the major number in the high half: 0x00010000 is 1 and 0,
  // and the LS value of 0 supplies the remaining ".0.0".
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

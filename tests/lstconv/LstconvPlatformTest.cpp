// Both sides of lstconv's platform seam: natively the POSIX one, under Wine the Win32 one.
#include <gtest/gtest.h>

#include "LstconvPlatform.h"

using namespace halvex;

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

}  // namespace

TEST(LstconvPlatform, JoinsAFileNameToAFolder) {
  const struct {
    const char *folder, *file, *posix, *windows;
  } cases[] = {
      {"out", "a.lst", "out/a.lst", "out\\a.lst"},
      {"out/", "lists/a.lst", "out/a.lst", "out/a.lst"},
      {"/", "a.lst", "/a.lst", "/a.lst"},
      {"out", "x\\a.lst", "out/x\\a.lst", "out\\a.lst"},
      {"out\\", "a.lst", "out\\/a.lst", "out\\a.lst"},
      {"C:", "D:a.lst", "C:/D:a.lst", "C:a.lst"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinPath(c.folder, c.file), kWindows ? c.windows : c.posix)
        << "folder \"" << c.folder << "\", file \"" << c.file << "\"";
}

TEST(LstconvPlatform, SameFileKeysFollowTheFileSystemsLetterCase) {
  EXPECT_EQ(SameFileKey("out/A.lst") == SameFileKey("OUT/a.LST"), kWindows)
      << "Windows file names ignore letter case, POSIX ones do not";
  EXPECT_EQ(SameFileKey("\u0141\u00f3d\u017a.lst") == SameFileKey("\u0142\u00d3D\u0179.LST"), kWindows)
      << "Windows ignores letter case outside ASCII too";
  EXPECT_NE(SameFileKey("out/a.lst"), SameFileKey("out/b.lst"));
}

// Windows says what a device is: GetFullPathNameW gives it as "\\.\NAME", with or without an
// extension, in any case. Nothing on Linux is a device by such a name.
TEST(LstconvPlatform, DeviceNamesAreStreamsOnWindows) {
  const struct {
    const char* name;
    bool device;
  } cases[] = {
      {"NUL", true},          {"nul", true},       {"NUL.lst", true},     {"CON", true},     {"con.txt", true},
      {"COM1", true},         {"COM1.lst", true},  {"com9.LST", true},    {"LPT1", true},    {"lpt2.lst", true},
      {"AUX", true},          {"aux.csv", true},   {"PRN", true},         {"Prn.lst", true}, {"NULL.lst", false},
      {"CONSOLE.lst", false}, {"COMX.lst", false}, {"my-nul.lst", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfPath(c.name) == PathKind::kStream, kWindows && c.device) << c.name;
}

// The report and the messages quote list text as UTF-8, decoded from the lists' code page one
// character at a time, the same on both systems; a byte that stands for no character is \xNN.
TEST(LstconvPlatform, ListTextIsShownFromTheListsCodePage) {
  const struct {
    unsigned codePage;
    std::string bytes, shown;
  } cases[] = {
      {1252, "Schl\xFCssel", "Schlüssel"},
      {1252, "\x81\x8D\x8F\x90\x9D|\x80", "\\x81\\x8D\\x8F\\x90\\x9D|€"},
      {1250,
       "\xA3\xF3"
       "d\x9F",
       "Łódź"},
      {1253, "6:00 \xEC.\xEC.", "6:00 μ.μ."},
      {932, "\x83\x5C,\x95\x5C\"\x8C\xDF\x91\x4F", "ソ,表\"午前"},
      // Code pages whose decoder holds a letter back in case a combining mark follows: the last
      // one still comes out.
      {1258, "Xyz", "Xyz"},
      {1258, "\xE0", "à"},
      {1258,
       "a\x81"
       "b",
       "a\\x81b"},                               // a byte CP1258 cannot read: the letter before it is not lost
      {1258, "Vi\xEA\xF2t", "Vi\u00EA\u0323t"},  // a combining mark stays apart, as Windows reads it
      // Single bytes that Windows reads as a control or a private-use character, and that the C
      // library cannot read: no character on either system.
      {932, "\x80\xA0\xFD\xFE\xFF|\xB1", "\\x80\\xA0\\xFD\\xFE\\xFF|ｱ"},
      {936, "\x80", "€"},
      // User-defined characters, a lead byte cut short, and one before a byte that is no trail.
      {949, "\xC9\xA1,", "\\xC9\\xA1,"},
      {950, "\xFA\xA1", "\\xFA\\xA1"},
      {932, "\x83", "\\x83"},
      {932, "\x83,\x83\x5C", "\\x83,ソ"},
      {1255, "\xF9\xEC\xE5\xED", "שלום"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListTextShown(c.bytes, c.codePage), c.shown) << "code page " << c.codePage;
}

// The trim of system error texts that every quoted error message goes through.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "ErrorText.h"
#ifdef _WIN32
#include "win32/SystemErrorText.h"
#endif

using namespace halvex;

TEST(ErrorText, TrimsTrailingBlanksLineBreaksAndFullStopsOnly) {
  const struct {
    std::string_view text;
    const char* expected;
  } cases[] = {
      {"Access denied.\r\n", "Access denied"},
      {"No such file or directory", "No such file or directory"},
      {"Disk full. \t. \r\n..", "Disk full"},                 // any mix, however long
      {"  The name, e.g. a.b.\r\n", "  The name, e.g. a.b"},  // inner stops and leading blanks stay
      {"Invalid handle!\n", "Invalid handle!"},
      {"Bad\x01\x1f", "Bad"},       // control bytes trail too
      {"Bad\x7f", "Bad\x7f"},       // but DEL is above the blank
      {"Caf\xe9.\r\n", "Caf\xe9"},  // a byte above 0x7F is text
      {". \r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimErrorText(c.text), c.expected) << "text \"" << c.text << "\"";
}

// lstconv quotes errno values from the C runtime; on Windows the system's error texts number
// differently, and a full disk read as error 28 there would say the printer is out of paper.
TEST(ErrorText, ErrnoTextIsTheRuntimesTextNotTheSystems) {
  EXPECT_EQ(ErrnoText(ENOSPC), TrimErrorText(std::strerror(ENOSPC)));
#ifdef _WIN32
  EXPECT_NE(ErrnoText(ENOSPC), win32::SystemErrorText(ENOSPC)) << "errno ENOSPC read as a Win32 error code";
#endif
}

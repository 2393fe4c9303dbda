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

#ifdef _WIN32
namespace {

// A system text of 300 characters, such as a long translated one, as FormatMessageW gives it.
const std::wstring kLongText = std::wstring(300, L'x') + L".\r\n";

DWORD WINAPI FormatLongText(DWORD flags, LPCVOID, DWORD, DWORD, LPWSTR buffer, DWORD size, va_list*) {
  const auto length = static_cast<DWORD>(kLongText.size());
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* text = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, (length + 1) * sizeof(wchar_t)));
    kLongText.copy(text, length);
    text[length] = L'\0';
    *reinterpret_cast<wchar_t**>(buffer) = text;
    return length;
  }
  if (size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  kLongText.copy(buffer, length);
  buffer[length] = L'\0';
  return length;
}

}  // namespace

// convert and lstconv quote the system's reason whole; only setup's transcripts keep their buffer
// of 256 characters.
TEST(ErrorText, SystemTextIsWholeExceptInSetup) {
  EXPECT_EQ(win32::SystemErrorText(5, FormatLongText), std::string(300, 'x'));
  EXPECT_EQ(win32::SystemErrorTextIn256(5, FormatLongText), "");
  EXPECT_NE(win32::SystemErrorText(ERROR_FILE_NOT_FOUND), "");
  EXPECT_EQ(win32::SystemErrorText(ERROR_FILE_NOT_FOUND),
            win32::SystemErrorTextIn256(ERROR_FILE_NOT_FOUND, ::FormatMessageW));
  EXPECT_EQ(win32::SystemErrorText(0xE0DEAD01), "") << "a code without a text";
}
#endif

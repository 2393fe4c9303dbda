// What a replaced file's replacement is not given of it on Windows, told part by part: each call
// of the keeping made to fail by a fake in the file call table, since Wine turns most security calls
// into file modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/win32/KeptParts.h"
#include "win32/SystemErrorText.h"

using namespace halvex;

namespace {

// What each fake answers: 0 succeeds, else the error code it fails with.
struct Failures {
  DWORD setAttributes = 0;
  DWORD getSecurity = 0;
  DWORD setWhole = 0;
  DWORD setDacl = 0;
};
Failures failing;

// Sets the attributes (FileBasicInfo), the one use the keeping makes of it.
BOOL WINAPI FakeSetFileInformation(HANDLE, FILE_INFO_BY_HANDLE_CLASS what, LPVOID, DWORD) {
  const DWORD code = what == FileBasicInfo ? failing.setAttributes : ERROR_INVALID_PARAMETER;
  SetLastError(code);
  return code == 0;
}

BOOL WINAPI FakeGetFileSecurity(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR descriptor, DWORD size,
                                LPDWORD needed) {
  constexpr DWORD kSize = 64;
  if (failing.getSecurity != 0) {
    SetLastError(failing.getSecurity);
    return FALSE;
  }
  *needed = kSize;
  if (size < kSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::fill_n(static_cast<char*>(descriptor), kSize, '\0');
  return TRUE;
}

BOOL WINAPI FakeSetObjectSecurity(HANDLE, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR) {
  const DWORD code = what == DACL_SECURITY_INFORMATION ? failing.setDacl : failing.setWhole;
  SetLastError(code);
  return code == 0;
}

}  // namespace

TEST(KeptParts, EachPartNotGivenIsNamedWithTheReason) {
  const std::string denied = win32::SystemErrorText(ERROR_ACCESS_DENIED);
  const std::string privilege = win32::SystemErrorText(ERROR_PRIVILEGE_NOT_HELD);
  ASSERT_NE(denied, "");
  const struct {
    Failures failures;
    DWORD attributes;
    std::string notKept;
  } cases[] = {
      {{}, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, ""},
      {{ERROR_ACCESS_DENIED}, FILE_ATTRIBUTE_NORMAL, ""},  // nothing of its own to give
      {{ERROR_ACCESS_DENIED},
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY,
       "attributes hidden, system not kept: " + denied},
      {{0, ERROR_ACCESS_DENIED}, FILE_ATTRIBUTE_ARCHIVE, "security descriptor not kept: " + denied},
      {{0, 0, ERROR_PRIVILEGE_NOT_HELD}, FILE_ATTRIBUTE_ARCHIVE, "owner and group not kept: " + privilege},
      {{0, 0, ERROR_PRIVILEGE_NOT_HELD, ERROR_ACCESS_DENIED},
       FILE_ATTRIBUTE_ARCHIVE,
       "security descriptor not kept: " + denied},
      {{ERROR_ACCESS_DENIED, 0, ERROR_PRIVILEGE_NOT_HELD},
       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
       "attributes not content indexed not kept: " + denied + "; owner and group not kept: " + privilege},
  };
  FileCalls fakes;
  fakes.setFileInformationByHandle = FakeSetFileInformation;
  fakes.getFileSecurity = FakeGetFileSecurity;
  fakes.setKernelObjectSecurity = FakeSetObjectSecurity;
  for (const auto& c : cases) {
    failing = c.failures;
    EXPECT_EQ(KeepAttributesAndSecurity(L"C:\\a.lst", nullptr, c.attributes, fakes), c.notKept)
        << "attributes " << c.attributes << ", failing " << c.failures.setAttributes << "/" << c.failures.getSecurity
        << "/" << c.failures.setWhole << "/" << c.failures.setDacl;
  }
}

// What a replaced file's replacement is given of it on Windows, through a table of the calls that
// do it so that the tests can make each one fail.
#pragma once
#include <windows.h>

#include <string>

namespace halvex {

// The calls that read the replaced file's security and set attributes and security on its
// replacement: the system's, or a test's fakes.
struct KeepCalls {
  decltype(&::SetFileAttributesW) setFileAttributes = ::SetFileAttributesW;
  decltype(&::GetFileSecurityW) getFileSecurity = ::GetFileSecurityW;
  decltype(&::SetFileSecurityW) setFileSecurity = ::SetFileSecurityW;
};

// Gives the file `temporary` what `destination` has of its own: its attributes `attributes`
// (hidden, system, archive, not content indexed) and its security descriptor (owner, group and
// DACL where this user may set them, else the DACL alone). Returns each part that could not be
// given, with the system's reason, parts apart by "; " ("owner and group not kept: Access is
// denied"); empty when everything was kept.
std::string KeepAttributesAndSecurity(const std::wstring& destination, const std::wstring& temporary, DWORD attributes,
                                      const KeepCalls& calls = {});

}  // namespace halvex

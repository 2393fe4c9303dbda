// What a replaced file's replacement is given of it on Windows, through the file call table so that
// the tests can make each call fail.
#pragma once
#include <windows.h>

#include <string>

#include "platform/win32/FileCalls.h"

namespace halvex {

// Gives the open file `temporary` what `destination` has of its own: its attributes `attributes`
// (hidden, system, archive, not content indexed) and its security descriptor (owner, group and
// DACL where this user may set them, else the DACL alone), both through the handle, which needs
// FILE_WRITE_ATTRIBUTES, WRITE_DAC and WRITE_OWNER. Returns each part that could not be given, with
// the system's reason, parts apart by "; " ("owner and group not kept: Access is denied"); empty
// when everything was kept.
std::string KeepAttributesAndSecurity(const std::wstring& destination, HANDLE temporary, DWORD attributes,
                                      const FileCalls& calls);

}  // namespace halvex

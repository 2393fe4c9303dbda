// The converter's two keys, read from the optional convert.ini beside the executable.
#pragma once
#include <string>

#include "Settings.h"

namespace halvex {

// The keys from section [Keys] of the ini file at `iniPath` (UTF-8; ListKey=..., FieldKey=...), as
// bytes in the ANSI code page. A missing
// file, a missing entry or an empty one keeps the built-in default: the scrambler refuses an empty
// password, so an empty key could never have scrambled anything.
ConvertKeys ReadConvertKeys(const std::string& iniPath);

// The ini file the program reads its keys from: convert.ini in the executable's folder.
std::string KeysIniPath();

}  // namespace halvex

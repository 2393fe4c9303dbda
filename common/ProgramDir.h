// ProgramDir: the folder of the running program's executable, with a trailing backslash.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

// The part of `path` up to and including its last backslash or colon (empty when it has neither),
// with a backslash appended when that part does not already end in one.
std::string DirectoryWithBackslash(std::string_view path);

// DirectoryWithBackslash of the running program's own module file name.
std::string ProgramDir();

}  // namespace halvex

// Build-tree paths as a test program reaches them.
#pragma once
#include <string>

namespace halvex::test {

// The build hands over Unix paths ("/work/x/y.exe"). A Windows program under Wine reaches them
// through drive Z: ("Z:\work\x\y.exe"); elsewhere, and for a path that is no Unix path, the path
// is returned as it is.
std::string HostPath(std::string path);

}  // namespace halvex::test

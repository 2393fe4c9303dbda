// HostPath: Unix paths onto Wine's drive Z:.
#include "HostPath.h"

namespace halvex::test {

std::string HostPath(std::string path) {
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '/') c = '\\';
    path = "Z:" + path;
  }
#endif
  return path;
}

}  // namespace halvex::test

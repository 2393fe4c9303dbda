// A program file's version resource, read back as Windows shows it in the file's properties.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace halvex::test {

class VersionResource {
 public:
  // Reads the resource of the file at `path` (a Windows path); see Present.
  explicit VersionResource(const std::string& path);

  // False when the file has no version resource or cannot be read; Error() then tells why.
  bool Present() const { return !block_.empty(); }
  DWORD Error() const { return error_; }

  // A value of the US English string table ("FileVersion", "OriginalFilename", ...), or
  // "<missing>" when there is none.
  std::string String(const std::string& name) const;
  // The fixed part with the numeric versions; nullptr when there is none.
  const VS_FIXEDFILEINFO* Fixed() const;

 private:
  std::vector<char> block_;
  DWORD error_ = 0;
};

}  // namespace halvex::test

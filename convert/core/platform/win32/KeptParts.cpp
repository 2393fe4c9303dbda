// KeepAttributesAndSecurity: the attributes by one call, the security descriptor read whole and
// set whole, or its DACL alone when the owner may not be set; each set through the temporary file's
// handle, as the file is marked for deletion from its creation and can no longer be opened by name.
#include "platform/win32/KeptParts.h"

#include <vector>

#include "win32/SystemErrorText.h"

namespace halvex {
namespace {

constexpr struct {
  DWORD attribute;
  const char* name;
} kKeptAttributes[] = {
    {FILE_ATTRIBUTE_HIDDEN, "hidden"},
    {FILE_ATTRIBUTE_SYSTEM, "system"},
    {FILE_ATTRIBUTE_ARCHIVE, "archive"},
    {FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, "not content indexed"},
};

}  // namespace

std::string KeepAttributesAndSecurity(const std::wstring& destination, HANDLE temporary, DWORD attributes,
                                      const FileCalls& calls) {
  std::string notKept;
  const auto lost = [&](const std::string& what, DWORD code) {
    if (!notKept.empty()) notKept += "; ";
    notKept += what + " not kept";
    const std::string reason = win32::SystemErrorText(code);
    if (!reason.empty()) notKept += ": " + reason;
  };
  DWORD kept = 0;
  std::string names;
  for (const auto& [attribute, name] : kKeptAttributes)
    if (attributes & attribute) {
      kept |= attribute;
      names += names.empty() ? " " : ", ";
      names += name;
    }
  if (kept) {
    // Times left at 0 stay as they are.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = kept;
    if (!calls.setFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic))
      lost("attributes" + names, GetLastError());
  }

  constexpr SECURITY_INFORMATION kAll =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  if (!calls.getFileSecurity(destination.c_str(), kAll, nullptr, 0, &size)) {
    const DWORD code = GetLastError();
    if (code != ERROR_INSUFFICIENT_BUFFER || size == 0) {
      lost("security descriptor", code);
      return notKept;
    }
  }
  std::vector<char> descriptor(size);
  if (!calls.getFileSecurity(destination.c_str(), kAll, descriptor.data(), size, &size)) {
    lost("security descriptor", GetLastError());
    return notKept;
  }
  // The descriptor is set as it was read, as SetFileSecurityW sets it; SetSecurityInfo would work
  // out the inherited entries again from the folder (and under Wine it left a protected DACL unset).
  if (calls.setKernelObjectSecurity(temporary, kAll, descriptor.data())) return notKept;
  const DWORD code = GetLastError();
  // An ordinary user may not give a file another's ownership, but may keep who has access to it.
  if (calls.setKernelObjectSecurity(temporary, DACL_SECURITY_INFORMATION, descriptor.data()))
    lost("owner and group", code);
  else
    lost("security descriptor", GetLastError());
  return notKept;
}

}  // namespace halvex

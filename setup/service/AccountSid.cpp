// GetAccountSid: the two-step account lookup, sizes first, then the SID.
#include "AccountSid.h"

#include <iterator>
#include <new>

#include "OsError.h"
#include "win32/WideText.h"

namespace halvex {

SidBlock GetAccountSid(const ServiceCalls& calls, const std::string& systemName, const std::string& accountName) {
  const std::wstring systemWide = win32::Utf8ToWide(systemName);
  const std::wstring account = win32::Utf8ToWide(accountName);
  // The system documents a null name, not an empty one, as "the local computer".
  const wchar_t* system = systemWide.empty() ? nullptr : systemWide.c_str();
  wchar_t domain[259];
  DWORD domainSize = static_cast<DWORD>(std::size(domain));  // in characters
  DWORD sidSize = 0;
  SID_NAME_USE use;
  if (calls.LookupAccountNameW(system, account.c_str(), nullptr, &sidSize, domain, &domainSize, &use) || sidSize == 0)
    return SidBlock(calls, nullptr);  // an unknown account gets no size

  SidBlock sid(calls, calls.LocalAlloc(LPTR, sidSize));
  if (!sid) throw std::bad_alloc();
  if (!calls.LookupAccountNameW(system, account.c_str(), sid.Get(), &sidSize, domain, &domainSize, &use)) {
    const DWORD code = calls.GetLastError();
    throw OsError(calls, code);  // the block goes with the owner
  }
  return sid;
}

}  // namespace halvex

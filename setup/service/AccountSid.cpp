// GetAccountSid: the two-step account lookup, sizes first, then the SID.
#include "AccountSid.h"

#include <new>

#include "OsError.h"

namespace halvex {

SidBlock GetAccountSid(const ServiceCalls& calls, const std::string& systemName, const std::string& accountName) {
  // The system documents a null name, not an empty one, as "the local computer".
  const char* system = systemName.empty() ? nullptr : systemName.c_str();
  char domain[259];
  DWORD domainSize = sizeof domain;
  DWORD sidSize = 0;
  SID_NAME_USE use;
  if (calls.LookupAccountNameA(system, accountName.c_str(), nullptr, &sidSize, domain, &domainSize, &use) ||
      sidSize == 0)
    return SidBlock(calls, nullptr);  // an unknown account gets no size

  SidBlock sid(calls, calls.LocalAlloc(LPTR, sidSize));
  if (!sid) throw std::bad_alloc();
  if (!calls.LookupAccountNameA(system, accountName.c_str(), sid.Get(), &sidSize, domain, &domainSize, &use)) {
    const DWORD code = calls.GetLastError();
    throw OsError(calls, code);  // the block goes with the owner
  }
  return sid;
}

}  // namespace halvex

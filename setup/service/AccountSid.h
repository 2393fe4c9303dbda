// GetAccountSid: looks up an account's security identifier into a block the caller owns.
#pragma once
#include <string>

#include "ServiceCalls.h"

namespace halvex {

// The SID of `accountName` on `systemName` (empty: the local computer), or an empty block when the
// account has none. Throws OsError when the lookup fails once the size is known.
SidBlock GetAccountSid(const ServiceCalls& calls, const std::string& systemName, const std::string& accountName);

}  // namespace halvex

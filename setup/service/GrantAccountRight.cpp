// TServiceForm::GrantAccountRight: gives one account one right through the local security authority.
#include "AccountSid.h"
#include "LsaApi.h"
#include "ServiceForm.h"

namespace halvex {
namespace {

constexpr char kGrantFailed[] = "Error while giving privileges";

}  // namespace

void TServiceForm::GrantAccountRight(std::string_view systemName, std::string_view accountName,
                                     std::string_view rightName) {
  const ServiceCalls& calls = service_;
  LSA_OBJECT_ATTRIBUTES attributes{};
  TLsaUnicodeStr rightString(rightName);
  TLsaUnicodeStr systemString(systemName);  // empty: the local computer

  LSA_HANDLE opened = nullptr;
  const NTSTATUS openStatus = calls.LsaOpenPolicy(systemString.Get(), &attributes, POLICY_ALL_ACCESS, &opened);
  // A handle the open did not grant is neither used nor closed.
  LsaPolicy policy(calls, openStatus == 0 ? opened : nullptr);
  if (!policy) ShowStage(kGrantFailed, 3000);

  // Released before the policy if the lookup or the grant throws: declared after it.
  SidBlock sid = GetAccountSid(calls, std::string(systemName), std::string(accountName));
  const bool granted = policy && sid && calls.LsaAddAccountRights(policy.Get(), sid.Get(), rightString.Get(), 1) == 0;
  if (!granted) ShowStage(kGrantFailed, 3000);
}

}  // namespace halvex

// TServiceForm: svcsetup's status window, the setup window with the service operations on top: the
// account and password of "/ISRV", the service calls, and the operations behind "/ISRV" and "/USRV".
#pragma once
#include <string>
#include <string_view>

#include "MainForm.h"
#include "ServiceCalls.h"

namespace halvex {

class TServiceForm : public TMainForm {
 public:
  TServiceForm(const WindowCalls& windowCalls, const ServiceCalls& serviceCalls)
      : TMainForm(windowCalls), service_(serviceCalls) {}

  std::string Account;   // "/ISRV": the service account as typed, UTF-8
  std::string Password;  // "/ISRV": the account's password, UTF-8; never shown or stored by us

  void InstallService();
  void GrantAccountRight(std::string_view systemName, std::string_view accountName, std::string_view rightName);
  void UninstallService();

 protected:
  // SvcSetupDispatch.
  void Dispatch(std::string_view commandLine) override;

 private:
  const ServiceCalls& service_;
};

}  // namespace halvex

// TServiceForm::InstallService: registers the engine as an auto-start service, grants the logon right, starts it.
#include "ServiceCalls.h"
#include "ServiceForm.h"
#include "ServiceRegistration.h"
#include "Services.h"
#include "win32/SystemErrorText.h"

namespace halvex {

void TServiceForm::InstallService() {
  const ServiceCalls& calls = service_;
  const std::string startName = ServiceStartName(Account);
  ShowStage("Installing service", 3000);
  const std::string path = "\"" + ProgDir + kEngineFile + "\"";
  {
    // Not checked on purpose: without a manager the registration fails with the invalid-handle
    // error, and that is the text the user gets to see.
    ScHandle manager(calls, calls.OpenSCManagerA("", "ServicesActive", SC_MANAGER_CREATE_SERVICE));
    const bool named = !Account.empty();  // no account: the system's own (LocalSystem)
    SC_HANDLE created =
        calls.CreateServiceA(manager.Get(), kServiceName, kServiceDisplayName, SERVICE_ALL_ACCESS,
                             SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, path.c_str(), nullptr,
                             nullptr, nullptr, named ? startName.c_str() : nullptr, named ? Password.c_str() : nullptr);
    if (!created) {
      const DWORD code = calls.GetLastError();
      ShowStage("CreateService FAILED: " + win32::SystemErrorText(code, calls.FormatMessageA) + ". Reinstall.", 3000);
      ShowStage("Service installation FAILED", 3000);
    } else {
      ScHandle service(calls, created);
      ShowStage("Service installed", 5000);
      if (named) {
        ShowStage("Giving logon privileges to the user", 3000);
        GrantAccountRight("", Account, "SeServiceLogonRight");  // the account as typed
        Pause(3000);
      }
      ShowStage("Starting service", 3000);
      // The start opens the service anew by name rather than through the handle held here.
      const bool started = StartServiceByName(calls, kServiceName);
      ShowStage(started ? "Service started" : "Service couldn't start. Read the FAQ", 3000);
    }
  }
  Close();
}

}  // namespace halvex

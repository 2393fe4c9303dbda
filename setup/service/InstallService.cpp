// TServiceForm::InstallService: registers the engine as an auto-start service, grants the logon right, starts it.
#include "ServiceCalls.h"
#include "ServiceForm.h"
#include "ServiceRegistration.h"
#include "Services.h"
#include "win32/SystemErrorText.h"
#include "win32/WideText.h"

namespace halvex {

void TServiceForm::InstallService() {
  const ServiceCalls& calls = service_;
  const std::wstring startName = win32::Utf8ToWide(ServiceStartName(Account));
  const std::wstring password = win32::Utf8ToWide(Password);
  ShowStage("Installing service", 3000);
  const std::wstring path = win32::Utf8ToWide("\"" + ProgDir + kEngineFile + "\"");
  {
    // Not checked on purpose: without a manager the registration fails with the invalid-handle
    // error, and that is the text the user gets to see.
    ScHandle manager(calls, calls.OpenSCManagerW(L"", L"ServicesActive", SC_MANAGER_CREATE_SERVICE));
    const bool named = !Account.empty();  // no account: the system's own (LocalSystem)
    SC_HANDLE created = calls.CreateServiceW(
        manager.Get(), win32::Utf8ToWide(kServiceName).c_str(), win32::Utf8ToWide(kServiceDisplayName).c_str(),
        SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, path.c_str(), nullptr,
        nullptr, nullptr, named ? startName.c_str() : nullptr, named ? password.c_str() : nullptr);
    if (!created) {
      const DWORD code = calls.GetLastError();
      // One line on the panel: the system's text (its line end trimmed) between the two, clipped
      // where it is wider than the panel.
      ShowStage("CreateService FAILED: " + win32::SystemErrorTextIn256(code, calls.FormatMessageW) + ". Reinstall.",
                3000);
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

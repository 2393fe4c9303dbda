// TServiceForm::UninstallService: stops the engine service and has the engine remove its own registration.
#include "ServiceCalls.h"
#include "ServiceForm.h"
#include "ServiceRegistration.h"
#include "Services.h"
#include "win32/WideText.h"

namespace halvex {

void TServiceForm::UninstallService() {
  const ServiceCalls& calls = service_;
  ShowStage("Stopping service", 3000);
  ShowStage(StopServiceByName(calls, kServiceName) ? "Service stopped" : "Couldn't stop service", 5000);
  ShowStage("Uninstalling service", 3000);
  // The engine removes its registration itself, even when the stop was refused; nothing waits for it.
  const std::wstring engine = win32::Utf8ToWide(ProgDir + kEngineFile);
  calls.ShellExecuteW(nullptr, L"open", engine.c_str(), L"/uninstall /silent", nullptr, SW_SHOWNORMAL);
  Pause(5000);
  Close();
}

}  // namespace halvex

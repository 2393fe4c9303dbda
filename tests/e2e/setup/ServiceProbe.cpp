// QueryEngineService and its helpers: QueryServiceConfigA, QueryServiceStatus and the service's key.
#include "ServiceProbe.h"

#include <vector>

#include "Driver.h"
#include "win32/ScopedHandle.h"

namespace halvex::e2e {

using Sc = win32::ScopedHandle<SC_HANDLE, &CloseServiceHandle>;

ServiceSeen QueryEngineService() {
  ServiceSeen seen;
  Sc manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.Get()) return seen;
  Sc service(OpenServiceA(manager.Get(), kEngineService, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS));
  if (!service.Get()) return seen;
  seen.registered = true;
  DWORD needed = 0;
  QueryServiceConfigA(service.Get(), nullptr, 0, &needed);
  std::vector<char> buffer(needed + 16);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  if (QueryServiceConfigA(service.Get(), config, static_cast<DWORD>(buffer.size()), &needed)) {
    seen.displayName = config->lpDisplayName ? config->lpDisplayName : "";
    seen.binaryPath = config->lpBinaryPathName ? config->lpBinaryPathName : "";
    seen.startName = config->lpServiceStartName ? config->lpServiceStartName : "";
    seen.type = config->dwServiceType;
    seen.startType = config->dwStartType;
    seen.errorControl = config->dwErrorControl;
  }
  SERVICE_STATUS status{};
  if (QueryServiceStatus(service.Get(), &status)) seen.state = status.dwCurrentState;
  return seen;
}

bool WaitForEngineState(DWORD state, int timeoutMs) {
  return WaitUntil([&] { return QueryEngineService().state == state; }, timeoutMs, 50);
}

void RemoveEngineService() {
  {
    Sc manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    Sc service(manager.Get() ? OpenServiceA(manager.Get(), kEngineService, SERVICE_STOP | DELETE | SERVICE_QUERY_STATUS)
                             : nullptr);
    if (!service.Get()) return;
    SERVICE_STATUS status{};
    ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
    WaitForEngineState(SERVICE_STOPPED, kPromptMs);
    DeleteService(service.Get());
  }
  // The registration goes once the service has stopped and every handle to it is closed.
  WaitUntil([] { return !QueryEngineService().registered; }, kPromptMs, 50);
}

bool RegisterEngineDirectly(const std::string& enginePath) {
  Sc manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
  if (!manager.Get()) return false;
  const std::string path = "\"" + enginePath + "\"";
  Sc service(CreateServiceA(manager.Get(), kEngineService, "Halvex Backup Service 5", SERVICE_ALL_ACCESS,
                            SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, path.c_str(),
                            nullptr, nullptr, nullptr, nullptr, nullptr));
  return service.Get() != nullptr;
}

std::string RegistryValuesContaining(const std::string& secret) {
  HKEY opened = nullptr;
  const std::string path = std::string("System\\CurrentControlSet\\Services\\") + kEngineService;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  const win32::RegistryKey key(opened);
  std::string found;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    BYTE data[4096];
    DWORD dataSize = sizeof data;
    if (RegEnumValueA(key.Get(), i, name, &nameSize, nullptr, nullptr, data, &dataSize) != ERROR_SUCCESS) break;
    if (std::string(reinterpret_cast<char*>(data), dataSize).find(secret) != std::string::npos)
      found += std::string(found.empty() ? "" : ", ") + name;
  }
  return found;
}

}  // namespace halvex::e2e

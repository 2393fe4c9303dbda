// QueryEngineService and its helpers: QueryServiceConfigW, QueryServiceStatus and the service's key.
#include "ServiceProbe.h"

#include <vector>

#include "Driver.h"
#include "win32/ScopedHandle.h"
#include "win32/WideText.h"

namespace halvex::e2e {

using Sc = win32::ScopedHandle<SC_HANDLE, &CloseServiceHandle>;

namespace {

// The names read back wide and given as UTF-8, so a path outside the ANSI code page reads whole.
std::string Utf8(const wchar_t* text) { return text ? win32::WideToUtf8(text) : ""; }

const std::wstring kServiceWide = win32::Utf8ToWide(kEngineService);

}  // namespace

// A manager or service that cannot be opened yields the default result, with registered false and
// state 0, which equals none of the SERVICE_ states.
ServiceSeen QueryEngineService() {
  ServiceSeen seen;
  Sc manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.Get()) return seen;
  Sc service(OpenServiceW(manager.Get(), kServiceWide.c_str(), SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS));
  if (!service.Get()) return seen;
  seen.registered = true;
  DWORD needed = 0;
  // This call is meant to fail: with no buffer it only reports the byte count in needed.
  QueryServiceConfigW(service.Get(), nullptr, 0, &needed);
  // The strings lie behind the structure in the same block, so more than one element is needed.
  // The division rounds down and the 2 makes up for it: with a 64-byte structure, 300 bytes give 4
  // + 2 elements, or 384 bytes.
  std::vector<QUERY_SERVICE_CONFIGW> buffer(needed / sizeof(QUERY_SERVICE_CONFIGW) + 2);  // aligned, bytes to spare
  QUERY_SERVICE_CONFIGW* config = buffer.data();
  const auto bytes = static_cast<DWORD>(buffer.size() * sizeof(QUERY_SERVICE_CONFIGW));
  if (QueryServiceConfigW(service.Get(), config, bytes, &needed)) {
    // The config pointers lead into buffer, so the texts are copied out before it goes.
    seen.displayName = Utf8(config->lpDisplayName);
    seen.binaryPath = Utf8(config->lpBinaryPathName);
    seen.startName = Utf8(config->lpServiceStartName);
    seen.type = config->dwServiceType;
    seen.startType = config->dwStartType;
    seen.errorControl = config->dwErrorControl;
  }
  SERVICE_STATUS status{};
  if (QueryServiceStatus(service.Get(), &status)) seen.state = status.dwCurrentState;
  return seen;
}

// Each poll opens and closes its own handles, so waiting holds none in between. An unregistered
// service reports state 0 and so runs into the timeout.
bool WaitForEngineState(DWORD state, int timeoutMs) {
  return WaitUntil([&] { return QueryEngineService().state == state; }, timeoutMs, 50);
}

void RemoveEngineService() {
  {
    // The inner block closes both handles before the last wait, which would otherwise time out on
    // the handle held here.
    Sc manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    Sc service(manager.Get()
                   ? OpenServiceW(manager.Get(), kServiceWide.c_str(), SERVICE_STOP | DELETE | SERVICE_QUERY_STATUS)
                   : nullptr);
    if (!service.Get()) return;
    SERVICE_STATUS status{};
    // The result is ignored because a service that is already stopped refuses the request; the
    // wait below then ends at its first look.
    ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
    WaitForEngineState(SERVICE_STOPPED, kPromptMs);
    DeleteService(service.Get());
  }
  // The registration goes once the service has stopped and every handle to it is closed.
  WaitUntil([] { return !QueryEngineService().registered; }, kPromptMs, 50);
}

// Returns false if the name is already registered, as CreateServiceW then fails. The service is
// not started, and its registration outlives the handle closed on return.
bool RegisterEngineDirectly(const std::string& enginePath) {
  Sc manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
  if (!manager.Get()) return false;
  const std::wstring path = win32::Utf8ToWide("\"" + enginePath + "\"");
  Sc service(CreateServiceW(manager.Get(), kServiceWide.c_str(), L"Halvex Backup Service 5", SERVICE_ALL_ACCESS,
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
    // Both sizes go in as capacity and come back as length, so they must be set anew for each
    // value.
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

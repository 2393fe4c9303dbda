// StartServiceByName and StopServiceByName: open the local manager and the service, send one request.
#include "Services.h"

#include "ServiceCalls.h"
#include "win32/WideText.h"

namespace halvex {
namespace {

// Runs `request` on the named service of the local active database; false when either cannot be
// opened. The service handle is released before the manager's.
template <typename Request>
bool WithService(const ServiceCalls& calls, const std::string& serviceName, Request request) {
  ScHandle manager(calls, calls.OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return false;
  ScHandle service(calls,
                   calls.OpenServiceW(manager.Get(), win32::Utf8ToWide(serviceName).c_str(), SERVICE_ALL_ACCESS));
  if (!service) return false;
  return request(service.Get());
}

}  // namespace

bool StartServiceByName(const ServiceCalls& calls, const std::string& serviceName) {
  return WithService(calls, serviceName,
                     [&](SC_HANDLE service) { return calls.StartServiceW(service, 0, nullptr) != FALSE; });
}

bool StopServiceByName(const ServiceCalls& calls, const std::string& serviceName) {
  return WithService(calls, serviceName, [&](SC_HANDLE service) {
    SERVICE_STATUS status{};
    return calls.ControlService(service, SERVICE_CONTROL_STOP, &status) != FALSE;
  });
}

}  // namespace halvex

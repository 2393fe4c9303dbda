// What the service control manager and the registry hold for the engine service, read by a test.
#pragma once
#include <windows.h>

#include <string>

namespace halvex::e2e {

inline constexpr char kEngineService[] = "HalvexBackUp5";

struct ServiceSeen {
  bool registered = false;
  std::string displayName;
  std::string binaryPath;
  std::string startName;
  DWORD type = 0;
  DWORD startType = 0;
  DWORD errorControl = 0;
  DWORD state = 0;  // SERVICE_STOPPED, SERVICE_RUNNING, ...
};

ServiceSeen QueryEngineService();

// Waits until the service reports `state`; false after `timeoutMs`.
bool WaitForEngineState(DWORD state, int timeoutMs);

// Stops and deletes the registration if there is one, and waits until it is gone: an auto-start
// service left behind would start again at the next start of the prefix.
void RemoveEngineService();

// Registers the engine service directly (demand start), for tests that need it there beforehand.
bool RegisterEngineDirectly(const std::string& enginePath);

// Names of the values under the service's registry key whose data contain `secret`.
std::string RegistryValuesContaining(const std::string& secret);

}  // namespace halvex::e2e

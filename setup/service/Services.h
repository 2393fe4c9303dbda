// Starting and stopping a service by name, without waiting for it to reach the new state.
#pragma once
#include <string>

namespace halvex {

struct ServiceCalls;

// True when the service control manager accepted the request to start the service.
bool StartServiceByName(const ServiceCalls& calls, const std::string& serviceName);

// True when the service accepted the request to stop.
bool StopServiceByName(const ServiceCalls& calls, const std::string& serviceName);

}  // namespace halvex

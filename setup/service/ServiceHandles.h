// Owners of the manager, service and policy handles and of the SID block, released through the call table.
#pragma once
#include <utility>

#include "ServiceCalls.h"

namespace halvex {

// Owns one handle or block and hands it to its release entry of the table exactly once; an empty
// owner releases nothing, so a handle that was never obtained is never closed.
template <typename Handle, auto Release>
class CallsOwned {
 public:
  CallsOwned(const ServiceCalls& calls, Handle handle) : calls_(&calls), handle_(handle) {}
  ~CallsOwned() { Reset(); }
  CallsOwned(const CallsOwned&) = delete;
  CallsOwned& operator=(const CallsOwned&) = delete;
  CallsOwned(CallsOwned&& other) noexcept
      : calls_(other.calls_), handle_(std::exchange(other.handle_, Handle{})) {}
  CallsOwned& operator=(CallsOwned&& other) noexcept {
    if (this != &other) {
      Reset();
      calls_ = other.calls_;
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  void Reset() {
    if (handle_ != Handle{}) (calls_->*Release)(std::exchange(handle_, Handle{}));
  }

 private:
  const ServiceCalls* calls_;
  Handle handle_;
};

using ScHandle = CallsOwned<SC_HANDLE, &ServiceCalls::CloseServiceHandle>;
using LsaPolicy = CallsOwned<LSA_HANDLE, &ServiceCalls::LsaClose>;
using SidBlock = CallsOwned<PSID, &ServiceCalls::LocalFree>;

}  // namespace halvex

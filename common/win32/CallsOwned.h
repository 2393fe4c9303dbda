// CallsOwned: owns a handle that is released through an entry of a table of calls, so that a test
// that puts recording fakes in the table sees every release.
#pragma once
#include <utility>

namespace halvex::win32 {

template <class Member>
struct TableOf;
template <class Table, class Entry>
struct TableOf<Entry Table::*> {
  using type = Table;
};

// Owns one handle or block and hands it to its release entry of the table exactly once; an empty
// owner releases nothing, so a handle that was never obtained is never closed. `Release` is a
// pointer to the table's member, e.g. &ServiceCalls::CloseServiceHandle.
template <typename Handle, auto Release>
class CallsOwned {
 public:
  using Table = typename TableOf<decltype(Release)>::type;

  CallsOwned(const Table& calls, Handle handle) : calls_(&calls), handle_(handle) {}
  ~CallsOwned() { Reset(); }
  CallsOwned(const CallsOwned&) = delete;
  CallsOwned& operator=(const CallsOwned&) = delete;
  CallsOwned(CallsOwned&& other) noexcept : calls_(other.calls_), handle_(std::exchange(other.handle_, Handle{})) {}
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
  const Table* calls_;
  Handle handle_;
};

}  // namespace halvex::win32

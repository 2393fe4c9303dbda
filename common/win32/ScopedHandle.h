// ScopedHandle: owns one system handle and releases it exactly once, whatever the kind of handle.
#pragma once
#include <windows.h>

#include <utility>

namespace halvex::win32 {

// The value that means "no handle" for most kinds.
template <class Handle>
constexpr Handle NoHandle() noexcept {
  return Handle{};
}

// `Release` is the call that releases a handle (CloseHandle, RegCloseKey, ...), `Empty` gives the
// value that means "no handle". An empty owner releases nothing, so a handle that was never
// obtained is never closed.
template <class Handle, auto Release, auto Empty = &NoHandle<Handle>>
class ScopedHandle {
 public:
  ScopedHandle() noexcept = default;
  explicit ScopedHandle(Handle handle) noexcept : handle_(handle) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Empty())) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Empty()));
    return *this;
  }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Empty(); }

  // Releases the handle held, if any, and holds `handle` instead.
  void Reset(Handle handle = Empty()) noexcept {
    if (const Handle old = std::exchange(handle_, handle); old != Empty()) Release(old);
  }

 private:
  Handle handle_ = Empty();
};

// CreateFile says "no file" with INVALID_HANDLE_VALUE, not with a null handle.
inline HANDLE NoFile() noexcept { return INVALID_HANDLE_VALUE; }
using FileHandle = ScopedHandle<HANDLE, &CloseHandle, &NoFile>;
using RegistryKey = ScopedHandle<HKEY, &RegCloseKey>;

}  // namespace halvex::win32

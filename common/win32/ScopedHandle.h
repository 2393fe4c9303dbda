// ScopedHandle: owns one system handle and releases it exactly once, whatever the kind of handle.
#pragma once
#include <windows.h>

#include <utility>

namespace halvex::win32 {

// `Traits` names the handle type, the value that means "no handle" and the call that releases one:
//   using Handle = ...;   static Handle Empty() noexcept;   static void Release(Handle) noexcept;
// An empty owner releases nothing, so a handle that was never obtained is never closed.
template <class Traits>
class ScopedHandle {
 public:
  using Handle = typename Traits::Handle;

  ScopedHandle() noexcept = default;
  explicit ScopedHandle(Handle handle) noexcept : handle_(handle) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Empty())) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Traits::Empty()));
    return *this;
  }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Empty(); }

  // Releases the handle held, if any, and holds `handle` instead.
  void Reset(Handle handle = Traits::Empty()) noexcept {
    if (const Handle old = std::exchange(handle_, handle); old != Traits::Empty()) Traits::Release(old);
  }

 private:
  Handle handle_ = Traits::Empty();
};

// A file from CreateFile, which says "none" with INVALID_HANDLE_VALUE.
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void Release(Handle handle) noexcept { CloseHandle(handle); }
};
using FileHandle = ScopedHandle<FileHandleTraits>;

// An open registry key.
struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Empty() noexcept { return nullptr; }
  static void Release(Handle key) noexcept { RegCloseKey(key); }
};
using RegistryKey = ScopedHandle<RegistryKeyTraits>;

}  // namespace halvex::win32

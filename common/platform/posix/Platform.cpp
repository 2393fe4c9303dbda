// The platform services of Platform.h for the portable build.
#include "Platform.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

#include "posix/Iconv.h"

namespace halvex {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::string ModuleFileName() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return path;
}

namespace {

// Random bytes drawn from the kernel 4 KiB at a time: one getrandom call per line costs more than
// the rest of a line's conversion, and a converted list needs one GUID per line.
class RandomPool {
 public:
  void Take(std::uint8_t* out, std::size_t n) {
    if (n > sizeof bytes_) throw std::runtime_error("Could not create a new GUID");
    if (available_ < n) Refill();
    const std::uint8_t* from = bytes_ + sizeof bytes_ - available_;
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
    // Bytes handed out are wiped so that they are never seen twice.
    for (std::size_t i = 0; i < n; ++i) bytes_[sizeof bytes_ - available_ + i] = 0;
    available_ -= n;
  }

 private:
  void Refill() {
    std::size_t got = 0;
    while (got < sizeof bytes_) {
      const ssize_t n = getrandom(bytes_ + got, sizeof bytes_ - got, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("Could not create a new GUID");
      got += static_cast<std::size_t>(n);
    }
    available_ = sizeof bytes_;
  }

  std::uint8_t bytes_[4096];
  std::size_t available_ = 0;
};

}  // namespace

std::array<std::uint8_t, 16> NewGuidBytes() {
  thread_local RandomPool pool;
  std::array<std::uint8_t, 16> bytes;
  pool.Take(bytes.data(), bytes.size());
  // Version 4 (random) and the RFC 4122 variant; Data3 is stored little-endian, so its high byte
  // is byte 7.
  bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

unsigned SystemCodePage() { return 0; }

LeadByteTable LeadBytesOf(unsigned codePage) {
  LeadByteTable table{};
  if (codePage == 0) return table;
  Iconv converter("UTF-8", IconvName(codePage));
  if (!converter) return table;
  // A byte that begins a character of two is one the converter finds cut short on its own.
  for (unsigned b = 0x80; b < 256; ++b)
    table[b] = converter.Convert(std::string(1, static_cast<char>(b))).error == EINVAL;
  return table;
}

}  // namespace halvex

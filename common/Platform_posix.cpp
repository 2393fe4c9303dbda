// The platform services of Platform.h for the portable build.
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "Platform.h"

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

std::array<std::uint8_t, 16> NewGuidBytes() {
  std::array<std::uint8_t, 16> bytes;
  ssize_t got;
  do got = getrandom(bytes.data(), bytes.size(), 0);
  while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("Could not create a new GUID");
  // Version 4 (random) and the RFC 4122 variant; Data3 is stored little-endian, so its high byte
  // is byte 7.
  bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

const LeadByteTable& AnsiLeadBytes() {
  static const LeadByteTable none{};
  return none;
}

}  // namespace halvex

// The hash that stands for the end of a name too long to be a temporary name whole, so that two
// long names with the same start still get names of their own.
#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace halvex {

// FNV-1a over the name's code units: bytes on POSIX, UTF-16 units on Windows.
template <class Unit>
std::uint64_t NameHash(std::basic_string_view<Unit> name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const Unit unit : name) hash = (hash ^ static_cast<std::make_unsigned_t<Unit>>(unit)) * 1099511628211u;
  return hash;
}

}  // namespace halvex

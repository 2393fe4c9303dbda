// The one way a fuzz target reports a broken property: say what broke, then abort so the fuzzer
// keeps the input.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace halvex {

inline void FuzzCheck(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace halvex

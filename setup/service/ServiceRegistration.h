// The engine service's registration: its names, the engine executable, and the start name rule.
#pragma once
#include <string>
#include <string_view>

namespace halvex {

inline constexpr char kServiceName[] = "HalvexBackUp5";
inline constexpr char kServiceDisplayName[] = "Halvex Backup Service 5";
inline constexpr char kEngineFile[] = "hxengine.exe";  // lies beside the setup program

// The account the registration names: ".\" before an account with no backslash (an account of
// this computer), any other account unchanged.
inline std::string ServiceStartName(std::string_view account) {
  if (account.find('\\') != std::string_view::npos) return std::string(account);
  return ".\\" + std::string(account);
}

}  // namespace halvex

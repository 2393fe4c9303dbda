// The service control manager, security authority and shell calls of svcsetup, as a table of functions.
#pragma once
#include <windows.h>
// windows.h first: these headers rely on its types.
#include <ntsecapi.h>
#include <shellapi.h>

#include "win32/CallsOwned.h"

namespace halvex {

// Every entry defaults to the real function; tests put recording fakes in place. Only svcsetup
// links the real table, so legacysetup carries no service or security-authority imports.
struct ServiceCalls {
  decltype(&::OpenSCManagerW) OpenSCManagerW;
  decltype(&::CreateServiceW) CreateServiceW;
  decltype(&::OpenServiceW) OpenServiceW;
  decltype(&::StartServiceW) StartServiceW;
  decltype(&::ControlService) ControlService;
  decltype(&::CloseServiceHandle) CloseServiceHandle;
  decltype(&::GetLastError) GetLastError;
  decltype(&::FormatMessageW) FormatMessageW;
  decltype(&::LookupAccountNameW) LookupAccountNameW;
  decltype(&::LsaOpenPolicy) LsaOpenPolicy;
  decltype(&::LsaAddAccountRights) LsaAddAccountRights;
  decltype(&::LsaClose) LsaClose;
  decltype(&::LocalAlloc) LocalAlloc;  // the account's SID block
  decltype(&::LocalFree) LocalFree;
  decltype(&::ShellExecuteW) ShellExecuteW;
};

// The table of the real functions.
const ServiceCalls& RealServiceCalls();

// Owners of the manager, service and policy handles and of the SID block, released through the table.
using ScHandle = win32::CallsOwned<SC_HANDLE, &ServiceCalls::CloseServiceHandle>;
using LsaPolicy = win32::CallsOwned<LSA_HANDLE, &ServiceCalls::LsaClose>;
using SidBlock = win32::CallsOwned<PSID, &ServiceCalls::LocalFree>;

}  // namespace halvex

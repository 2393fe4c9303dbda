// A recording stand-in for the Win32 calls of the setup operations: scripted answers, a transcript of calls.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ServiceCalls.h"
#include "WindowCalls.h"

namespace halvex::testing {

// What the fake system answers, and what it saw. Only one is active at a time (FakeSystem::Scope).
struct FakeSystem {
  // The script.
  std::string commandLine = "\"C:\\Halvex Setup\\svcsetup.exe\"";  // UTF-8
  std::set<std::string> windowClasses;                             // top-level windows that FindWindowW finds
  bool managerOpens = true;
  DWORD createError = 0;  // CreateServiceW fails with this code when not 0
  bool serviceOpens = true;
  bool startAccepted = true;
  bool stopAccepted = true;
  std::map<DWORD, std::string> messages{
      {6, "Invalid handle.\r\n"}, {1073, "Service exists.\r\n"}, {1332, "No security ID mapped.\r\n"}};
  NTSTATUS openPolicyStatus = 0;
  NTSTATUS addRightsStatus = 0;
  DWORD sidSize = 28;  // 0: the account is unknown and gets no size
  bool secondLookupFails = false;
  DWORD secondLookupError = 1332;

  // What happened.
  std::vector<std::string> events;
  std::map<void*, std::string> live;  // handles and blocks handed out and not yet released
  std::vector<std::string> faults;    // releases of unknown or already released handles
  DWORD lastError = 0;
  std::wstring wideCommandLine;  // what GetCommandLineW handed out, made from commandLine
  int nextHandle = 0;
  std::map<std::string, int> handlesOfKind;

  // Names a new handle after its kind and its number among that kind ("scm#1", "svc#1", "policy#1",
  // ...), so that one more call of another kind leaves the names in a transcript as they were, and
  // counts it as live.
  void* NewHandle(const std::string& kind);
  std::string NameOf(const void* handle) const;
  void Release(const char* call, void* handle);

  // Makes this the system that the fake tables talk to, for the scope's life.
  class Scope {
   public:
    explicit Scope(FakeSystem& system);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

const WindowCalls& FakeWindowCalls();
const ServiceCalls& FakeServiceCalls();

// The events of one stage: its text, the painting, its pause.
std::vector<std::string> Stage(const std::string& text, DWORD pause);
std::vector<std::string> Flatten(std::initializer_list<std::vector<std::string>> parts);

// Compares two transcripts and, on a difference, says at which step and what was seen instead.
::testing::AssertionResult SameTranscript(const std::vector<std::string>& expected,
                                          const std::vector<std::string>& actual);

}  // namespace halvex::testing

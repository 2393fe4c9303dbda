// The recording fake of the setup's Win32 calls: each call appends one readable line to the transcript.
#include "FakeSystem.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "win32/WideText.h"

namespace halvex::testing {
namespace {

// Stands in for the Win32 calls of the setup, so that its operations run without touching the
// system. The functions have the Win32 signatures and no context argument, so they reach the
// test's FakeSystem through this one pointer, which a Scope must set before the first call. They
// take their answers from fields the test fills in and append a line to events. NewHandle and
// Release keep the table of live handles, which names handles in the transcript and exposes a
// wrong release; SameTranscript then compares the result with what a test expects.
FakeSystem* current = nullptr;

FakeSystem& Fake() {
  if (!current) throw std::logic_error("a fake call was made with no FakeSystem in scope");
  return *current;
}

// Texts are shown as UTF-8, so an ASCII text reads as it always did.
std::string Quoted(const wchar_t* text) { return text ? "\"" + win32::WideToUtf8(text) + "\"" : "null"; }

// Zero reads 0x0, and the longest DWORD, 0xFFFFFFFF, takes 11 of the 16 bytes with its terminator.
std::string Hex(DWORD value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%lX", static_cast<unsigned long>(value));
  return buffer;
}

std::string Lsa(const LSA_UNICODE_STRING* s) {
  if (!s) return "null";
  // Length and MaximumLength count bytes, and a Windows wide character takes two. The text Se,
  // with room for its terminator, therefore shows as "Se" 4/6.
  const std::string text = win32::WideToUtf8(std::wstring_view(s->Buffer, s->Length / 2));
  const bool terminated = s->Buffer && s->Buffer[s->Length / 2] == 0;
  return "\"" + text + "\" " + std::to_string(s->Length) + "/" + std::to_string(s->MaximumLength) +
         (terminated ? "" : " unterminated");
}

void Record(std::string event) { Fake().events.push_back(std::move(event)); }

// Window side.
BOOL WINAPI SetWindowTextW_(HWND, LPCWSTR text) {
  Record("Caption " + Quoted(text));
  return TRUE;
}
void ProcessMessages_() { Record("ProcessMessages"); }
VOID WINAPI Sleep_(DWORD ms) { Record("Sleep " + std::to_string(ms)); }
UINT_PTR WINAPI SetTimer_(HWND, UINT_PTR id, UINT ms, TIMERPROC) {
  Record("SetTimer " + std::to_string(ms));
  return id;
}
BOOL WINAPI KillTimer_(HWND, UINT_PTR) {
  Record("KillTimer");
  return TRUE;
}
BOOL WINAPI DestroyWindow_(HWND) {
  Record("Close window");
  return TRUE;
}
HWND WINAPI FindWindowW_(LPCWSTR cls, LPCWSTR title) {
  FakeSystem& fake = Fake();
  const std::string name = cls ? win32::WideToUtf8(cls) : "";
  // A window is found only by class and with a null title; a search that also names a title finds
  // nothing.
  const bool found = cls && !title && fake.windowClasses.count(name);
  Record("FindWindowW(" + Quoted(cls) + ", " + Quoted(title) + ") -> " + (found ? name : "null"));
  // Each successful search makes a new handle, so finding the same class twice gives #1 and then
  // #2.
  return found ? static_cast<HWND>(fake.NewHandle("window " + name)) : nullptr;
}
BOOL WINAPI PostMessageW_(HWND window, UINT message, WPARAM w, LPARAM l) {
  Record("PostMessageW(" + Fake().NameOf(window) + ", " + (message == WM_CLOSE ? "WM_CLOSE" : Hex(message)) + ", " +
         std::to_string(w) + ", " + std::to_string(l) + ")");
  // Must follow the Record above, which looks the window's name up in live. A second post to the
  // same handle reads "unknown handle".
  Fake().live.erase(window);  // windows are not released by the caller
  return TRUE;
}
LPWSTR WINAPI GetCommandLineW_() {
  FakeSystem& fake = Fake();
  // Kept in the fake because the caller gets a pointer into it; the next call replaces the text.
  fake.wideCommandLine = win32::Utf8ToWide(fake.commandLine);
  return fake.wideCommandLine.data();
}

// Service control manager.
SC_HANDLE WINAPI OpenSCManagerW_(LPCWSTR machine, LPCWSTR database, DWORD access) {
  FakeSystem& fake = Fake();
  // The handle is made before the event is recorded, so that the line can show its name, such as
  // scm#1, or null after a refusal.
  void* h = fake.managerOpens ? fake.NewHandle("scm") : nullptr;
  if (!h) fake.lastError = ERROR_ACCESS_DENIED;
  Record("OpenSCManagerW(" + Quoted(machine) + ", " + Quoted(database) + ", " + Hex(access) + ") -> " + fake.NameOf(h));
  return static_cast<SC_HANDLE>(h);
}
SC_HANDLE WINAPI CreateServiceW_(SC_HANDLE manager, LPCWSTR name, LPCWSTR display, DWORD access, DWORD type,
                                 DWORD start, DWORD errorControl, LPCWSTR path, LPCWSTR group, LPDWORD tag,
                                 LPCWSTR dependencies, LPCWSTR startName, LPCWSTR password) {
  FakeSystem& fake = Fake();
  DWORD error = fake.createError;
  // A null manager overrides the error the test chose, so a caller that carries on after a failed
  // open gets no service.
  if (!manager) error = ERROR_INVALID_HANDLE;  // as the system checks it
  void* h = error ? nullptr : fake.NewHandle("svc");
  if (error) fake.lastError = error;
  // A null argument reads null and an empty text reads "", so a test can tell an account or
  // password left out from one passed empty.
  Record("CreateServiceW(" + fake.NameOf(manager) + ", " + Quoted(name) + ", " + Quoted(display) + ", " + Hex(access) +
         ", " + Hex(type) + ", " + Hex(start) + ", " + Hex(errorControl) + ", " + Quoted(path) + ", " + Quoted(group) +
         ", " + (tag ? "tag" : "null") + ", " + Quoted(dependencies) + ", " + Quoted(startName) + ", " +
         Quoted(password) + ") -> " + fake.NameOf(h));
  return static_cast<SC_HANDLE>(h);
}
SC_HANDLE WINAPI OpenServiceW_(SC_HANDLE manager, LPCWSTR name, DWORD access) {
  FakeSystem& fake = Fake();
  void* h = fake.serviceOpens ? fake.NewHandle("svc") : nullptr;
  if (!h) fake.lastError = ERROR_SERVICE_DOES_NOT_EXIST;
  Record("OpenServiceW(" + fake.NameOf(manager) + ", " + Quoted(name) + ", " + Hex(access) + ") -> " + fake.NameOf(h));
  return static_cast<SC_HANDLE>(h);
}
BOOL WINAPI StartServiceW_(SC_HANDLE service, DWORD count, LPCWSTR* args) {
  FakeSystem& fake = Fake();
  Record("StartServiceW(" + fake.NameOf(service) + ", " + std::to_string(count) + ", " + (args ? "args" : "null") +
         ") -> " + (fake.startAccepted ? "TRUE" : "FALSE"));
  // A refusal leaves lastError alone: the caller reads whatever the test or an earlier failed call
  // put there.
  return fake.startAccepted;
}
BOOL WINAPI ControlService_(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  FakeSystem& fake = Fake();
  // The status block is noted but not filled in, even when the stop is accepted.
  Record("ControlService(" + fake.NameOf(service) + ", " + std::to_string(control) + ", " +
         (status ? "status" : "null") + ") -> " + (fake.stopAccepted ? "TRUE" : "FALSE"));
  return fake.stopAccepted;
}
BOOL WINAPI CloseServiceHandle_(SC_HANDLE h) {
  Fake().Release("CloseServiceHandle", h);
  return TRUE;
}
DWORD WINAPI GetLastError_() {
  // Reading the error is an event too, so a transcript also fixes when it is read. The value is
  // not cleared by reading.
  Record("GetLastError -> " + std::to_string(Fake().lastError));
  return Fake().lastError;
}
DWORD WINAPI FormatMessageW_(DWORD flags, LPCVOID source, DWORD code, DWORD language, LPWSTR buffer, DWORD size,
                             va_list*) {
  FakeSystem& fake = Fake();
  Record("FormatMessageW(" + Hex(flags) + ", " + (source ? "source" : "null") + ", " + std::to_string(code) + ", " +
         std::to_string(language) + ", " + std::to_string(size) + " characters)");
  const auto it = fake.messages.find(code);
  if (it == fake.messages.end()) return 0;
  const std::wstring text = win32::Utf8ToWide(it->second);
  // The size includes the terminator: a text of 10 characters needs a size of at least 11. Too
  // small a buffer returns 0, just as an unknown code does, and is left untouched.
  if (text.size() >= size) return 0;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  // The count returned leaves out the terminator that was copied.
  return static_cast<DWORD>(text.size());
}

// Security authority.
BOOL WINAPI LookupAccountNameW_(LPCWSTR system, LPCWSTR account, PSID sid, LPDWORD sidSize, LPWSTR domain,
                                LPDWORD domainSize, PSID_NAME_USE) {
  FakeSystem& fake = Fake();
  // Built before the sizes are changed below, so the transcript shows what the caller passed in.
  std::string call = "LookupAccountNameW(" + Quoted(system) + ", " + Quoted(account) + ", " + fake.NameOf(sid) + ", " +
                     std::to_string(*sidSize) + ", " + (domain ? "domain" : "null") + ", " +
                     std::to_string(*domainSize) + ")";
  BOOL ok = FALSE;
  if (!sid) {  // the size request
    // The size request returns FALSE either way, and only the error tells the outcomes apart: a
    // sidSize of 0 plays an unknown account, any other value a buffer that must be allocated.
    fake.lastError = fake.sidSize ? ERROR_INSUFFICIENT_BUFFER : ERROR_NONE_MAPPED;
    *sidSize = fake.sidSize;
    if (fake.sidSize) *domainSize = 3;
  } else if (fake.secondLookupFails) {
    fake.lastError = fake.secondLookupError;
  } else {
    // Success writes nothing to the SID or the domain.
    ok = TRUE;
  }
  Record(call + " -> " + (ok ? "TRUE" : "FALSE"));
  return ok;
}
NTSTATUS NTAPI LsaOpenPolicy_(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES attributes, ACCESS_MASK access,
                              PLSA_HANDLE policy) {
  FakeSystem& fake = Fake();
  const LSA_OBJECT_ATTRIBUTES zero{};
  const bool attributesZero = attributes && std::memcmp(attributes, &zero, sizeof zero) == 0;
  // A failed open still writes something the caller must not use.
  *policy = fake.openPolicyStatus == 0 ? fake.NewHandle("policy") : reinterpret_cast<LSA_HANDLE>(0xBAD);
  // 0xBAD is not in live, so a failed open shows "unknown handle" here, and closing that value is
  // recorded as a fault.
  Record("LsaOpenPolicy(" + Lsa(system) + ", " + (attributesZero ? "zero attributes" : "attributes not zero") + ", " +
         Hex(access) + ") -> " + Hex(static_cast<DWORD>(fake.openPolicyStatus)) + " " + fake.NameOf(*policy));
  return fake.openPolicyStatus;
}
NTSTATUS NTAPI LsaAddAccountRights_(LSA_HANDLE policy, PSID sid, PLSA_UNICODE_STRING rights, ULONG count) {
  FakeSystem& fake = Fake();
  // Only the first right is spelled out, whatever the count says.
  Record("LsaAddAccountRights(" + fake.NameOf(policy) + ", " + fake.NameOf(sid) + ", [" + Lsa(rights) + "], " +
         std::to_string(count) + ") -> " + Hex(static_cast<DWORD>(fake.addRightsStatus)));
  return fake.addRightsStatus;
}
NTSTATUS NTAPI LsaClose_(LSA_HANDLE policy) {
  Fake().Release("LsaClose", policy);
  return 0;
}
HLOCAL WINAPI LocalAlloc_(UINT flags, SIZE_T size) {
  // The result is a made-up number and not memory. It may be passed on and freed, but reading or
  // writing through it would crash.
  void* h = Fake().NewHandle("sid");
  Record("LocalAlloc(" + Hex(flags) + ", " + std::to_string(size) + ") -> " + Fake().NameOf(h));
  return h;
}
HLOCAL WINAPI LocalFree_(HLOCAL block) {
  // Freeing null counts as a fault here, although the real LocalFree accepts it, so the caller has
  // to skip the call when it has no block.
  Fake().Release("LocalFree", block);
  return nullptr;
}
HINSTANCE WINAPI ShellExecuteW_(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR dir, INT show) {
  Record("ShellExecuteW(" + std::string(owner ? "owner" : "null") + ", " + Quoted(verb) + ", " + Quoted(file) + ", " +
         Quoted(parameters) + ", " + Quoted(dir) + ", " + std::to_string(show) + ")");
  // ShellExecute reports success by a value above 32.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

}  // namespace

void* FakeSystem::NewHandle(const std::string& kind) {
  // The number rises with each handle and is not reused after a release, so a stale handle cannot
  // pass for a newer one. If nextHandle is 0, the first handle is 0x10010 and the second 0x10020.
  void* handle = reinterpret_cast<void*>(static_cast<INT_PTR>(0x10000 + 0x10 * ++nextHandle));
  // Names count per kind: opening the manager and then a service gives scm#1 and svc#1.
  live[handle] = kind + "#" + std::to_string(++handlesOfKind[kind]);
  return handle;
}

std::string FakeSystem::NameOf(const void* handle) const {
  if (!handle) return "null";
  // The map's key is a non-const pointer, hence the cast; the handle is only compared, not
  // followed.
  const auto it = live.find(const_cast<void*>(handle));
  return it != live.end() ? it->second : "unknown handle";
}

void FakeSystem::Release(const char* call, void* handle) {
  const auto it = live.find(handle);
  if (it == live.end()) {
    // A wrong release is noted in both lists and does not throw, so the operation runs on and the
    // transcript shows where it happened.
    faults.push_back(std::string(call) + " of a handle that is not live (" +
                     (handle ? "released twice or never given" : "null") + ")");
    events.push_back(std::string(call) + "(not live)");
    return;
  }
  events.push_back(std::string(call) + "(" + it->second + ")");
  // Erased last, since the event above takes the name from this entry.
  live.erase(it);
}

// Keeps only the address, so the system must outlive its Scope.
FakeSystem::Scope::Scope(FakeSystem& system) { current = &system; }
// Sets null and does not bring back an earlier system, so scopes must not be nested.
FakeSystem::Scope::~Scope() { current = nullptr; }

const WindowCalls& FakeWindowCalls() {
  // The table holds no state of its own, so one serves all tests; each call finds the current
  // FakeSystem when it is made. The initializers must stay in the order in which WindowCalls
  // declares its members.
  static const WindowCalls calls{
      .SetWindowTextW = SetWindowTextW_,
      .ProcessMessages = ProcessMessages_,
      .Sleep = Sleep_,
      .SetTimer = SetTimer_,
      .KillTimer = KillTimer_,
      .DestroyWindow = DestroyWindow_,
      .FindWindowW = FindWindowW_,
      .PostMessageW = PostMessageW_,
      .GetCommandLineW = GetCommandLineW_,
  };
  return calls;
}

const ServiceCalls& FakeServiceCalls() {
  static const ServiceCalls calls{
      .OpenSCManagerW = OpenSCManagerW_,
      .CreateServiceW = CreateServiceW_,
      .OpenServiceW = OpenServiceW_,
      .StartServiceW = StartServiceW_,
      .ControlService = ControlService_,
      .CloseServiceHandle = CloseServiceHandle_,
      .GetLastError = GetLastError_,
      .FormatMessageW = FormatMessageW_,
      .LookupAccountNameW = LookupAccountNameW_,
      .LsaOpenPolicy = LsaOpenPolicy_,
      .LsaAddAccountRights = LsaAddAccountRights_,
      .LsaClose = LsaClose_,
      .LocalAlloc = LocalAlloc_,
      .LocalFree = LocalFree_,
      .ShellExecuteW = ShellExecuteW_,
  };
  return calls;
}

// The three events of one step as the window shows it: Stage("Something broke", 1000) ends in
// "Sleep 1000". The caption must be painted before the pause, or it would not be seen in time.
std::vector<std::string> Stage(const std::string& text, DWORD pause) {
  return {"Caption \"" + text + "\"", "ProcessMessages", "Sleep " + std::to_string(pause)};
}

// Joins the parts in the order given, so an expected transcript can mix whole stages with single
// calls.
std::vector<std::string> Flatten(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

::testing::AssertionResult SameTranscript(const std::vector<std::string>& expected,
                                          const std::vector<std::string>& actual) {
  // Stops at the first difference or at the end of the shorter list.
  std::size_t step = 0;
  while (step < expected.size() && step < actual.size() && expected[step] == actual[step]) ++step;
  // Both lists must be used up, or a transcript that merely begins like the expected one would
  // pass. With three events expected and only the first two seen, step is 2 and the message names
  // step 3 and "the transcript end".
  if (step == expected.size() && step == actual.size()) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "at step " << step + 1 << ": expected ";
  out << (step < expected.size() ? "`" + expected[step] + "`" : "the end of the transcript");
  out << ", saw " << (step < actual.size() ? "`" + actual[step] + "`" : "the transcript end");
  out << "\nwhole transcript seen:\n";
  for (std::size_t i = 0; i < actual.size(); ++i) out << "  " << i + 1 << ". " << actual[i] << "\n";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace halvex::testing

// The core's locale seam on Windows: GetLocaleInfoW of the thread's locale, the local clock,
// CompareStringW for letter case, and the OLE Automation date parser. The regional texts cross
// into bytes in the locale's own ANSI code page, as GetLocaleInfoA gives them and the old programs
// took them; the wide-import check rightly refuses GetLocaleInfoA itself.
#include "LocaleSeam.h"

#include <windows.h>
#include <oleauto.h>

#include <iterator>
#include <string>

#include "win32/SystemErrorText.h"
#include "win32/WideText.h"

namespace halvex {
namespace {

// The ANSI code page of `locale`'s own language: 0 (the system's) for a locale that has none.
unsigned LocaleCodePage(LCID locale) {
  DWORD codePage = 0;
  if (GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&codePage),
                     sizeof codePage / sizeof(wchar_t)) == 0)
    return CP_ACP;
  return codePage;
}

// The locale's text for `type` in `codePage`, as GetLocaleInfoA gives it (a character the code
// page lacks as its best fit); empty when the system gives none.
std::string LocaleText(LCID locale, LCTYPE type, unsigned codePage) {
  wchar_t buffer[128];
  const int n = GetLocaleInfoW(locale, type, buffer, static_cast<int>(std::size(buffer)));
  if (n <= 1) return {};
  const int size = WideCharToMultiByte(codePage, 0, buffer, n - 1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(codePage, 0, buffer, n - 1, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

LocaleValues SystemLocaleValues() {
  const LCID locale = GetThreadLocale();
  LocaleValues values;
  values.codePage = CodePageOf(LocaleCodePage(locale));
  auto text = [&](LCTYPE type) { return LocaleText(locale, type, values.codePage.number); };
  // A separator is the text's first byte, as the old programs took it.
  if (const std::string s = text(LOCALE_SDECIMAL); !s.empty()) values.decimalSeparator = s[0];
  if (const std::string s = text(LOCALE_SDATE); !s.empty()) values.dateSeparator = s[0];
  if (const std::string s = text(LOCALE_STIME); !s.empty()) values.timeSeparator = s[0];
  if (std::string s = text(LOCALE_SSHORTDATE); !s.empty()) values.shortDateFormat = std::move(s);
  // A locale without designators (a 24-hour one) reads no markers but "AM" and "PM".
  if (std::string s = text(LOCALE_S1159); !s.empty()) values.amDesignator = std::move(s);
  if (std::string s = text(LOCALE_S2359); !s.empty()) values.pmDesignator = std::move(s);
  return values;
}

int CurrentYear() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wYear;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b, const CodePage& page) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  // Both read in the code page the markers are in, each character whole.
  const std::wstring wideA = win32::CodePageToWide(page.number, a), wideB = win32::CodePageToWide(page.number, b);
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.data(), static_cast<int>(wideA.size()),
                        wideB.data(), static_cast<int>(wideB.size())) == CSTR_EQUAL;
}

SystemDateOutcome SystemParseDate(std::string_view text, const LocaleValues&, int, double& value, long& code) {
  // The text goes to the parser as it is, in UTF-16 converted by the thread's ANSI code page. The
  // parser reads up to a NUL, so a text holding one is judged by what stands before it.
  const int wideLength = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  if (wideLength > 0)
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
  DATE date = 0;
  const HRESULT result = VarDateFromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &date);
  if (SUCCEEDED(result)) {
    value = date;
    return SystemDateOutcome::kDate;
  }
  code = static_cast<long>(result);
  if (result == DISP_E_TYPEMISMATCH) return SystemDateOutcome::kTypeMismatch;
  if (result == DISP_E_OVERFLOW) return SystemDateOutcome::kOverflow;
  return SystemDateOutcome::kOtherFailure;
}

std::string SystemDateErrorText(long code) {
  std::string text = win32::SystemErrorText(static_cast<DWORD>(code));
  if (text.empty()) text = "Date conversion failed with code " + std::to_string(code);
  return text;
}

}  // namespace halvex

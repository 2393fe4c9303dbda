// The core's locale seam for the portable build: built-in defaults, the C clock, letter case by the
// C library's rules for the characters of the code page given, and the system date parser's forms
// read by the project's own reader.
#include "LocaleSeam.h"

#include <clocale>
#include <ctime>
#include <cwctype>
#include <string>

#include "AsciiCase.h"
#include "PortableDateParser.h"
#include "posix/Iconv.h"

namespace halvex {

LocaleValues SystemLocaleValues() { return LocaleValues{}; }

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

namespace {

// The characters of `text` in `page`, as UTF-32 in this machine's byte order; nothing when they
// cannot all be read.
std::u32string CharactersOf(std::string_view text, unsigned page) {
  Iconv converter("UTF-32LE", IconvName(page));
  if (!converter) return {};
  const Iconv::Result result = converter.Convert(text);
  if (result.error != 0) return {};
  std::u32string characters(result.out.size() / 4, U'\0');
  for (std::size_t i = 0; i < characters.size(); ++i)
    for (std::size_t k = 4; k-- > 0;)
      characters[i] = (characters[i] << 8) | static_cast<unsigned char>(result.out[4 * i + k]);
  return characters;
}

// Lower case by the C library's Unicode tables (C.UTF-8 is built into it), whatever locale the
// process runs in.
char32_t Lower(char32_t c, locale_t unicode) {
  return unicode ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode)) : c;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b, const CodePage& page) {
  if (a.size() != b.size()) return false;
  // ASCII letters compared in place, a double-byte character as a whole: a marker that is ASCII
  // or the same bytes never needs the converter.
  bool outsideAscii = false;
  bool same = true;
  for (std::size_t i = 0; i < a.size() && same; ++i) {
    const auto c = static_cast<unsigned char>(a[i]);
    outsideAscii |= c >= 0x80 || static_cast<unsigned char>(b[i]) >= 0x80;
    if (page.Leads(c) && i + 1 < a.size()) {
      same = a.substr(i, 2) == b.substr(i, 2);
      ++i;
    } else {
      same = AsciiUpper(a[i]) == AsciiUpper(b[i]);
    }
  }
  if (same || !outsideAscii || page.number == 0) return same;
  const std::u32string wideA = CharactersOf(a, page.number), wideB = CharactersOf(b, page.number);
  if (wideA.empty() || wideA.size() != wideB.size()) return false;
  const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  bool equal = true;
  for (std::size_t i = 0; i < wideA.size() && equal; ++i) equal = Lower(wideA[i], unicode) == Lower(wideB[i], unicode);
  if (unicode) freelocale(unicode);
  return equal;
}

SystemDateOutcome SystemParseDate(std::string_view text, const LocaleValues& locale, int currentYear, double& value,
                                  long&) {
  return ParsePortableDate(text, locale, currentYear, value) ? SystemDateOutcome::kDate
                                                             : SystemDateOutcome::kTypeMismatch;
}

std::string SystemDateErrorText(long code) { return "Date conversion failed with code " + std::to_string(code); }

}  // namespace halvex

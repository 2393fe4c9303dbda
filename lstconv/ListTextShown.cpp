// ShowEachCharacter: the walk over a list's characters that both builds' ListTextShown share.
#include "ListTextShown.h"

#include "CodePageTable.h"

namespace halvex {
namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The first code point of UTF-8 text.
char32_t FirstCodePoint(std::string_view utf8) {
  // `utf8` must not be empty; StandsForACharacter checks that before it calls.
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // The shift leaves the lead byte's payload bits: for E2 82 AC, n is 3, 0xE2 & 0x0F gives 2, and
  // the loop makes it 0x20AC.
  char32_t code = n == 1 ? lead : lead & (0x7F >> n);
  for (std::size_t k = 1; k < n && k < utf8.size(); ++k)
    code = (code << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  return code;
}

bool StandsForACharacter(const std::optional<std::string>& decoded) {
  if (!decoded || decoded->empty()) return false;
  const char32_t code = FirstCodePoint(*decoded);
  // C1 controls, private-use code points and U+FFFD count as undecoded, so the caller shows the
  // byte as \xNN.
  return !(code >= 0x80 && code <= 0x9F) && !(code >= 0xE000 && code <= 0xF8FF) && code != 0xFFFD;
}

}  // namespace

std::string ShowEachCharacter(std::string_view text, unsigned codePage, const DecodeCharacter& decode) {
  const CodePage page = ListCodePageOf(codePage);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      shown += text[at++];
      continue;
    }
    // A lead byte that ends the text has no partner and is tried alone.
    const std::size_t length = page.Leads(byte) && at + 1 < text.size() ? 2 : 1;
    const std::optional<std::string> decoded = decode(text.substr(at, length));
    if (StandsForACharacter(decoded)) {
      shown += *decoded;
      at += length;
    } else {
      AppendHexByte(shown, byte);
      // Only one byte is passed, even after a failed pair: if 81 41 does not decode, the output is
      // \x81 and then A.
      ++at;
    }
  }
  return shown;
}

}  // namespace halvex

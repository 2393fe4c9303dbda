// GUID texts in the form of StringFromCLSID.
#include "GuidText.h"

#include <cstring>
#include <exception>

#include "ConvertError.h"
#include "Platform.h"

namespace halvex {
namespace {

// The two hexadecimal digits of every byte value, so that each byte is one lookup.
constexpr auto kHexPairs = [] {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  // The high four bits pick the first digit, the low four the second: 0x3F gives 3 and F.
  for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kHex[i >> 4], kHex[i & 15]};
  return pairs;
}();

// Writes exactly kGuidTextLength characters and no terminating zero, so out must have room for 38.
void FormatGuid(const std::array<std::uint8_t, 16>& b, char* out) {
  char* p = out;
  auto put = [&](std::uint8_t byte) {
    std::memcpy(p, kHexPairs[byte].data(), 2);
    p += 2;
  };
  *p++ = '{';
  // Data1 is stored little-endian, so its bytes go out last to first: 78 56 34 12 is written as
  // 12345678.
  put(b[3]), put(b[2]), put(b[1]), put(b[0]);
  *p++ = '-';
  put(b[5]), put(b[4]);
  *p++ = '-';
  put(b[7]), put(b[6]);
  *p++ = '-';
  put(b[8]), put(b[9]);
  *p++ = '-';
  for (int i = 10; i < 16; ++i) put(b[i]);
  *p = '}';
}

}  // namespace

std::string GuidText(const std::array<std::uint8_t, 16>& bytes) {
  std::string text(kGuidTextLength, '\0');
  FormatGuid(bytes, text.data());
  return text;
}

bool IsGuidText(std::string_view text) {
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}') return false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    // The brace at 0 and eight digits put the first dash at 9; groups of four put the others at
    // 14, 19 and 24.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The GUID is made before text is touched, so a failure leaves the caller's text as it was.
void AssignNewGuidText(std::string& text) {
  std::array<std::uint8_t, 16> bytes;
  try {
    bytes = NewGuidBytes();
  } catch (const std::exception& e) {
    throw ConvertError(e.what());
  }
  text.resize(kGuidTextLength);
  FormatGuid(bytes, text.data());
}

std::string NewGuidText() {
  std::string text;
  AssignNewGuidText(text);
  return text;
}

}  // namespace halvex

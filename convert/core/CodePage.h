// The code page that a text's bytes are in: a list's, or that of the regional texts compared with
// it. Its number goes to the system's conversions; its lead bytes keep the core's byte scans from
// taking the trail byte of a double-byte character (0x5C of "ソ" in code page 932) for a quote, a
// comma or a letter.
#pragma once
#include <algorithm>
#include <string_view>

#include "Platform.h"

namespace halvex {

struct CodePage {
  // The number the system knows it by. 0 is the system's ANSI code page on Windows; in the
  // portable build it is a code page of one byte a character that no option named.
  unsigned number = 0;
  LeadByteTable leadBytes{};
  bool doubleByte = false;  // any byte leads a character of two

  bool Leads(unsigned char c) const { return leadBytes[c]; }
  // Whether `bytes` are one character's: one byte, or a lead byte and the byte after it.
  bool IsOneCharacter(std::string_view bytes) const {
    return bytes.size() == 1 || (bytes.size() == 2 && Leads(static_cast<unsigned char>(bytes[0])));
  }
};

// A code page with its lead bytes, found once for a whole run.
inline CodePage CodePageOf(unsigned number) {
  CodePage page{number, LeadBytesOf(number)};
  page.doubleByte = std::find(page.leadBytes.begin(), page.leadBytes.end(), true) != page.leadBytes.end();
  return page;
}

// One byte a character: what tests and tools that know no code page use.
inline const CodePage kSingleByteCodePage{};

}  // namespace halvex

// The table of list code pages against Windows' own code-page tables: natively the .nls files that
// Wine ships (read when installed), under Wine the system's GetCPInfo, which reads those same files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CodePageTable.h"
#include "Platform.h"

using namespace halvex;

namespace {

// "81-9F E0-FC": the lead bytes of a table, as ranges.
std::string Ranges(const LeadByteTable& leads) {
  std::string shown;
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto hex = [&](unsigned b) { return std::string{kHex[b >> 4], kHex[b & 15]}; };
  for (unsigned b = 0; b < 256; ++b) {
    if (!leads[b]) continue;
    unsigned last = b;
    while (last + 1 < 256 && leads[last + 1]) ++last;
    shown += (shown.empty() ? "" : " ") + hex(b) + "-" + hex(last);
    b = last;
  }
  return shown;
}

#ifndef _WIN32
// Wine's c_N.nls opens with the code page's info as 16-bit little-endian words: the header's
// size in words, the code page, its longest character in bytes, four default characters, then
// twelve bytes of lead-byte ranges, each a first and a last byte, ended by a zero.
struct NlsHeader {
  bool read = false;
  unsigned codePage = 0;
  unsigned maxCharSize = 0;
  LeadByteTable leads{};
};

NlsHeader ReadNlsHeader(unsigned codePage) {
  NlsHeader header;
  std::ifstream file("/usr/share/wine/nls/c_" + std::to_string(codePage) + ".nls", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  if (bytes.size() < 26) return header;
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  auto word = [&](std::size_t at) { return byte(at) | (byte(at + 1) << 8); };
  header.read = true;
  header.codePage = word(2);
  header.maxCharSize = word(4);
  for (std::size_t at = 14; at + 1 < 26 && byte(at) != 0; at += 2)
    for (unsigned b = byte(at); b <= byte(at + 1); ++b) header.leads[b] = true;
  return header;
}
#endif

TEST(CodePageTable, LeadBytesAreWindows) {
  std::string missing;
  for (const ListCodePageRow& row : ListCodePages()) {
    SCOPED_TRACE("code page " + std::to_string(row.number));
    const CodePage page = ListCodePageOf(row.number);
#ifdef _WIN32
    EXPECT_EQ(Ranges(page.leadBytes), Ranges(LeadBytesOf(row.number))) << "the table against GetCPInfo";
#else
    const NlsHeader nls = ReadNlsHeader(row.number);
    if (!nls.read) {
      missing += " " + std::to_string(row.number);
      continue;
    }
    EXPECT_EQ(nls.codePage, row.number);
    EXPECT_EQ(nls.maxCharSize, page.doubleByte ? 2u : 1u);
    EXPECT_EQ(Ranges(page.leadBytes), Ranges(nls.leads)) << "the table against Wine's c_" << row.number << ".nls";
#endif
  }
  // The files come with the wine package (scripts/install-deps); what is not there is not compared.
  if (!missing.empty()) GTEST_SKIP() << "no Wine table of code page" << missing;
}

}  // namespace

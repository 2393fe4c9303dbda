// The table of list code pages. The lead-byte ranges are those of Windows' own code-page tables
// (GetCPInfo); the C library's converters leave out some lead bytes of user-defined characters
// (0xC9 and 0xFE of 949, 0x81 to 0xA0 and 0xFA to 0xFE of 950), whose trail byte would then pass for a comma.
#include "CodePageTable.h"

#include <algorithm>

namespace halvex {
namespace {

constexpr LeadByteRange kShiftJis[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
// 936, 949 and 950 alike.
constexpr LeadByteRange kFromHigh[] = {{0x81, 0xFE}};

constexpr ListCodePageRow kRows[] = {
    {874, {}},  {932, kShiftJis}, {936, kFromHigh}, {949, kFromHigh}, {950, kFromHigh}, {1250, {}}, {1251, {}},
    {1252, {}}, {1253, {}},       {1254, {}},       {1255, {}},       {1256, {}},       {1257, {}}, {1258, {}},
};

}  // namespace

std::span<const ListCodePageRow> ListCodePages() { return kRows; }

const ListCodePageRow* FindListCodePage(unsigned number) {
  const auto* const row =
      std::find_if(std::begin(kRows), std::end(kRows), [&](const ListCodePageRow& r) { return r.number == number; });
  return row == std::end(kRows) ? nullptr : row;
}

CodePage ListCodePageOf(unsigned number) {
  CodePage page{number};
  if (const ListCodePageRow* const row = FindListCodePage(number)) {
    for (const LeadByteRange& range : row->leadRanges)
      for (unsigned b = range.first; b <= range.last; ++b) page.leadBytes[b] = true;
    page.doubleByte = !row->leadRanges.empty();
  }
  return page;
}

std::string ListCodePagesNamed() {
  std::string named;
  const std::span<const ListCodePageRow> rows = ListCodePages();
  for (std::size_t i = 0; i < rows.size();) {
    // A run of numbers one apart is named by its ends.
    std::size_t end = i + 1;
    while (end < rows.size() && rows[end].number == rows[end - 1].number + 1) ++end;
    if (!named.empty()) named += end == rows.size() ? " and " : ", ";
    named += std::to_string(rows[i].number);
    if (end - i > 2) {
      named += " to " + std::to_string(rows[end - 1].number);
    } else if (end - i == 2) {
      named += ", " + std::to_string(rows[i + 1].number);
    }
    i = end;
  }
  return named;
}

}  // namespace halvex

// The code pages a task list can be written in: the ANSI code pages of Windows systems, each with
// the lead bytes Windows gives it. lstconv takes exactly these on both builds and scans a list with
// these lead bytes, so Linux and Windows find the same commas in the same bytes.
#pragma once
#include <span>
#include <string>

#include "CodePage.h"

namespace halvex {

// Bytes `first` to `last`, both included.
struct LeadByteRange {
  unsigned char first = 0;
  unsigned char last = 0;
};

struct ListCodePageRow {
  unsigned number = 0;
  std::span<const LeadByteRange> leadRanges;  // none for a code page of one byte a character
};

// Every row, in the order of their numbers.
std::span<const ListCodePageRow> ListCodePages();

// The row of `number`, or null for a code page no task list is written in.
const ListCodePageRow* FindListCodePage(unsigned number);

// `number` with the table's lead bytes; without any for a number not in the table (0 among them).
CodePage ListCodePageOf(unsigned number);

// The numbers as a message lists them: "874, 932, 936, 949, 950 and 1250 to 1258".
std::string ListCodePagesNamed();

}  // namespace halvex

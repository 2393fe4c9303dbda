// The checks that hold for every list a conversion saves, whichever program saved it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace halvex::test {

struct ConvertedList {
  std::vector<std::vector<std::string>> lines;  // the items of each line of 28 items
  std::string faults;                           // what is wrong, a line each; empty when all is right
};

// Reads the bytes of a saved version 5 list and checks what a conversion writes into every line:
// 28 items, a GUID in field 18 that no other line has, field 23 the empty text scrambled with
// `fieldKey`, the fixed values of fields 19 to 28, and CR LF after the last line.
ConvertedList ReadConvertedList(const std::string& bytes, std::string_view fieldKey = kDefaultFieldKey);

// The faults of ReadConvertedList, and those of field 1 where it is not the quoted task name of
// `names`, line by line.
std::string CheckConvertedList(const std::string& bytes, const std::vector<std::string>& names,
                               std::string_view fieldKey = kDefaultFieldKey);

}  // namespace halvex::test

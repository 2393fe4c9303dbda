// Fuzzes both comma-text readers with any line, and checks that they agree and that split and join
// undo each other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommaText.h"
#include "FuzzCheck.h"

using namespace halvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Any line is read, and what it gives is written back and read again to the same items.
  const std::vector<std::string> items = SplitCommaText(input);
  FuzzCheck(SplitCommaText(JoinCommaText(items)) == items, "split(join(split(line))) differs from split(line)");

  // The reader that gives views must agree with it, also when its buffers are reused from a line
  // before (views into a buffer that grew would dangle).
  std::vector<std::string_view> views;
  std::string arena;
  SplitCommaTextViews(JoinCommaText(items), views, arena, kSingleByteCodePage);
  SplitCommaTextViews(input, views, arena, kSingleByteCodePage);
  FuzzCheck(std::vector<std::string>(views.begin(), views.end()) == items,
            "the views reader differs from the items reader");

  // Any list of items without NUL (here the input cut at its NUL bytes) survives join then split.
  std::vector<std::string> list;
  std::size_t start = 0;
  for (std::size_t nul; (nul = input.find('\0', start)) != std::string_view::npos; start = nul + 1)
    list.emplace_back(input.substr(start, nul - start));
  list.emplace_back(input.substr(start));
  FuzzCheck(SplitCommaText(JoinCommaText(list)) == list, "split(join(items)) differs from the items");
  return 0;
}

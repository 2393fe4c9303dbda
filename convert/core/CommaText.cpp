// Comma text. Both directions step over double-byte characters whole, so that a trail byte of the
// list's code page is never taken for a quote, a comma or a blank.
#include "CommaText.h"

#include <cstdint>
#include <cstring>

#include "ByteScan.h"

namespace halvex {
namespace {

bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }

// Whether an item whose first special byte (judged byte by byte) is at `first` needs quotes: in a
// code page with double-byte characters, only when some special byte is no trail byte.
bool NeedsQuotes(std::string_view item, std::size_t first, const CodePage& page) {
  if (first == item.size()) return false;
  if (!page.doubleByte) return true;
  const auto* p = reinterpret_cast<const unsigned char*>(item.data());
  const auto* end = p + item.size();
  while (p < end) {
    if (page.Leads(*p)) {
      p += 2;
    } else if (IsCommaTextSpecial(*p)) {
      return true;
    } else {
      ++p;
    }
  }
  return false;
}

// Copies `text` to `out` and gives the end.
char* Copy(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

char* WriteCommaTextItem(char* out, std::string_view item, const CodePage& page) {
  // Judged byte by byte first, sixteen bytes at a time: an item with no special byte at all needs
  // no quotes in any code page, and most code pages have no double-byte characters to step over.
  std::size_t first = FindCommaTextSpecial(item.data(), 0, item.size());
  if (!NeedsQuotes(item, first, page)) return Copy(out, item);
  // In quotes, with each quote doubled; whole runs of plain bytes are copied at once.
  *out++ = '"';
  std::size_t start = 0;
  if (!page.doubleByte) {
    // No quote stands before the first special byte.
    for (const char* quote;
         (quote = static_cast<const char*>(std::memchr(item.data() + first, '"', item.size() - first)));) {
      const std::size_t q = static_cast<std::size_t>(quote - item.data());
      out = Copy(out, item.substr(start, q + 1 - start));
      *out++ = '"';
      start = first = q + 1;
    }
  } else {
    for (std::size_t i = 0; i < item.size(); ++i) {
      const auto c = static_cast<unsigned char>(item[i]);
      if (page.Leads(c)) {
        if (i + 1 < item.size()) ++i;
      } else if (c == '"') {
        out = Copy(out, item.substr(start, i + 1 - start));
        *out++ = '"';
        start = i + 1;
      }
    }
  }
  out = Copy(out, item.substr(start));
  *out++ = '"';
  return out;
}

void CommaTextWriter::Item(std::string_view item) {
  const std::size_t size = line_.size();
  line_.resize(size + 1 + MaxWrittenItemSize(item.size()));
  char* out = line_.data() + size;
  if (!first_) *out++ = ',';
  first_ = false;
  line_.resize(static_cast<std::size_t>(WriteCommaTextItem(out, item, page_) - line_.data()));
}

std::string JoinCommaText(const std::vector<std::string>& items, const CodePage& page) {
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  std::string out;
  CommaTextWriter writer(out, page);
  for (const auto& item : items) writer.Item(item);
  return out;
}

void SplitCommaTextViews(std::string_view line, std::vector<std::string_view>& items, std::string& arena,
                         const CodePage& page) {
  items.clear();
  arena.clear();
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
  // Collapsed quoted items never hold more than the line, so the arena never moves under a view.
  arena.reserve(line.size());
  const LeadByteTable& lead = page.leadBytes;
  const bool hasLead = page.doubleByte;
  const std::size_t n = line.size();
  // Positions are checked against n by the loops: views are made from the bytes, unchecked again.
  const char* const text = line.data();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  auto skipBlanks = [&](std::size_t i) {
    while (i < n && IsBlank(at(i))) ++i;
    return i;
  };

  std::size_t i = skipBlanks(0);
  while (i < n) {
    if (line[i] == '"') {
      // Content without doubled quotes is a view of the line; with them it is collapsed into the
      // arena, whole runs of plain bytes at a time.
      std::size_t start = ++i;
      const std::size_t arenaStart = arena.size();
      bool collapsed = false, closed = false;
      while (i < n && !closed) {
        if (!hasLead) {
          // Every byte stands alone: straight to the next quote.
          const void* quote = std::memchr(line.data() + i, '"', n - i);
          i = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - line.data()) : n;
          if (i == n) break;
        } else if (lead[at(i)] && i + 1 < n) {
          i += 2;
          continue;
        } else if (line[i] != '"') {
          ++i;
          continue;
        }
        if (i + 1 < n && line[i + 1] == '"') {
          arena.append(line.substr(start, i + 1 - start));
          collapsed = true;
          i += 2;
          start = i;
        } else {
          closed = true;
        }
      }
      const std::string_view tail(text + start, i - start);
      if (closed) ++i;  // the closing quote
      if (collapsed) {
        arena.append(tail);
        items.push_back(std::string_view(arena).substr(arenaStart));
      } else {
        items.push_back(tail);
      }
    } else {
      const std::size_t start = i;
      if (hasLead) {
        while (i < n && line[i] != ',' && !IsBlank(at(i))) i += (lead[at(i)] && i + 1 < n) ? 2 : 1;
      } else {
        // A quote inside an unquoted item is part of it.
        while ((i = FindCommaTextSpecial(line.data(), i, n)) < n && line[i] == '"') ++i;
      }
      items.emplace_back(text + start, i - start);
    }
    i = skipBlanks(i);
    if (i < n && line[i] == ',') {
      if (i + 1 == n) items.emplace_back();
      i = skipBlanks(i + 1);
    }
  }
}

void SplitCommaText(std::string_view line, std::vector<std::string>& items, const CodePage& page) {
  std::vector<std::string_view> views;
  std::string arena;
  SplitCommaTextViews(line, views, arena, page);
  // The strings already in `items` are reused.
  items.resize(views.size());
  for (std::size_t k = 0; k < views.size(); ++k) items[k].assign(views[k]);
}

std::vector<std::string> SplitCommaText(std::string_view line, const CodePage& page) {
  std::vector<std::string> items;
  SplitCommaText(line, items, page);
  return items;
}

}  // namespace halvex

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

namespace {

// WriteCommaTextItemBlankingLineEnds in a code page with double-byte characters, a character at a
// time: whether quotes are needed is known only at the end, so the text is walked twice. A line end
// is blanked also as a trail byte, where it stays part of its character and needs no quotes.
char* WriteDoubleByteBlankingLineEnds(char* out, std::string_view text, const CodePage& page) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  bool quoted = false;
  for (std::size_t i = 0; i < n && !quoted; i += page.Leads(p[i]) ? 2 : 1)
    quoted = p[i] == 0 || IsCommaTextSpecial(p[i]);  // a NUL becomes a blank
  auto blanked = [](unsigned char c) { return static_cast<char>(IsLineEnd(c) ? ' ' : c); };
  if (quoted) *out++ = '"';
  for (std::size_t i = 0; i < n; ++i) {
    if (page.Leads(p[i]) && i + 1 < n) {
      *out++ = static_cast<char>(p[i++]);
    } else if (p[i] == '"') {
      *out++ = '"';  // doubled; unquoted text holds no quote outside a character
    }
    *out++ = blanked(p[i]);
  }
  if (quoted) *out++ = '"';
  return out;
}

}  // namespace

char* WriteCommaTextItemBlankingLineEnds(char* out, std::string_view text, std::size_t first, const CodePage& page) {
  if (first == text.size()) return Copy(out, text);
  if (page.doubleByte) return WriteDoubleByteBlankingLineEnds(out, text, page);
  // Without double-byte characters a special byte needs quotes wherever it stands, and a NUL is
  // blanked into one: the text is quoted. Inside the quotes, only quotes and line ends change.
  *out++ = '"';
  std::size_t start = 0;
  for (std::size_t i = first; (i = FindQuoteOrLineEnd(text, i)) < text.size(); start = ++i) {
    out = Copy(out, text.substr(start, i - start));
    if (text[i] == '"') {
      *out++ = '"';
      *out++ = '"';
    } else {
      *out++ = ' ';
    }
  }
  out = Copy(out, text.substr(start));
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

namespace {

// The splitter's walk in a code page with double-byte characters: byte by byte, each character
// stepped over whole, since its trail byte may look like a quote or a comma. A lead byte at the
// very end stands alone. (In the other code pages SpecialByteCursor walks, a block at a time.)
class CharacterWalk {
 public:
  CharacterWalk(std::string_view line, const CodePage& page) : line_(line), page_(page) {}
  // The first comma-text special byte or NUL at or after `i`, or the line's size.
  std::size_t Next(std::size_t i) const {
    for (; i < line_.size(); i += page_.Leads(At(i)) && i + 1 < line_.size() ? 2 : 1)
      if (At(i) == 0 || IsCommaTextSpecial(At(i))) break;
    return i;
  }

 private:
  unsigned char At(std::size_t i) const { return static_cast<unsigned char>(line_[i]); }

  std::string_view line_;
  const CodePage& page_;
};

// The items of `line`, which `walk` takes from one special byte (a blank, a quote, a comma, a NUL)
// to the next: the splitter itself never looks at the bytes between them.
template <class Walk>
void SplitViews(std::string_view line, std::vector<std::string_view>& items, std::string& arena, Walk walk) {
  const char* const text = line.data();
  const std::size_t n = line.size();
  // The byte at `i`, the end of the line read as the NUL that would end it too.
  auto at = [&](std::size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(text[i]) : 0; };

  std::size_t afterComma = std::string_view::npos;  // just past the last comma after an item
  for (std::size_t i = 0;;) {
    // At the start of an item, or of the blanks before it.
    std::size_t end = walk.Next(i);
    unsigned char next = at(end);  // the byte at `end`
    if (next == ',') [[likely]] {
      // Most items: no special byte up to a comma, which ends the item (empty if it comes first).
      items.emplace_back(text + i, end - i);
      i = afterComma = end + 1;
      continue;
    }
    if (end > i) {
      // Unquoted, from a plain byte to a comma, a blank or the end; a quote inside is part of it.
      while (next == '"') next = at(end = walk.Next(end + 1));
      items.emplace_back(text + i, end - i);
    } else if (next == '"') {
      // Quoted, to the closing quote or, never closed, to the end. Content without doubled quotes
      // is a view of the line; with them it is collapsed into the arena, a run of bytes at a time.
      std::size_t start = i + 1;
      std::size_t arenaStart = std::string::npos;  // where the collapsed content starts, once there is some
      for (end = start;;) {
        next = at(end = walk.Next(end));
        if (next == '"' && at(end + 1) == '"') {  // a doubled quote, kept once
          if (arenaStart == std::string::npos) arenaStart = arena.size();
          arena.append(text + start, end + 1 - start);
          start = end += 2;
        } else if (next == '"' || next == 0) {  // the closing quote, or the end of one never closed
          break;
        } else {  // a comma or blank inside the quotes
          ++end;
        }
      }
      std::string_view content(text + start, end - start);
      if (arenaStart != std::string::npos) {
        arena.append(content);
        content = std::string_view(arena).substr(arenaStart);
      }
      items.push_back(content);
      if (next == '"') next = at(++end);  // past the closing quote
    } else if (IsBlank(next)) {           // a blank before the item
      ++i;
      continue;
    } else {
      // The end of the line. A comma that ends it leaves one empty item after it.
      if (i == afterComma) items.emplace_back();
      return;
    }
    // After an item: blanks, then one comma.
    while (IsBlank(next)) next = at(++end);
    if (next == ',') afterComma = ++end;
    i = end;
  }
}

}  // namespace

void SplitCommaTextViews(std::string_view line, std::vector<std::string_view>& items, std::string& arena,
                         const CodePage& page) {
  items.clear();
  arena.clear();
  // Collapsed quoted items never hold more than the line, so the arena never moves under a view.
  if (arena.capacity() < line.size()) arena.reserve(line.size());
  if (page.doubleByte) {
    // A NUL ends the line also where a lead byte before it would take it into its character.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    SplitViews(line, items, arena, CharacterWalk(line, page));
  } else {
    SplitViews(line, items, arena, SpecialByteCursor(line.data(), line.size()));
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

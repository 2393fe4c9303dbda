// Comma text. Both directions step over double-byte characters whole, so that a trail byte of the
// ANSI code page is never taken for a quote, a comma or a blank.
#include "CommaText.h"

#include "Platform.h"

namespace halvex {
namespace {

bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }

bool NeedsQuotes(std::string_view item, const LeadByteTable& lead) {
  for (std::size_t i = 0; i < item.size(); ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (lead[c]) {
      ++i;
      continue;
    }
    if (c == '"' || c == ',' || IsBlank(c)) return true;
  }
  return false;
}

void AppendQuoted(std::string& out, std::string_view item, const LeadByteTable& lead) {
  out += '"';
  for (std::size_t i = 0; i < item.size(); ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    out += item[i];
    if (lead[c] && i + 1 < item.size()) {
      out += item[++i];
    } else if (c == '"') {
      out += '"';
    }
  }
  out += '"';
}

}  // namespace

void CommaTextWriter::Item(std::string_view item) {
  if (!first_) line_ += ',';
  first_ = false;
  const LeadByteTable& lead = AnsiLeadBytes();
  if (NeedsQuotes(item, lead))
    AppendQuoted(line_, item, lead);
  else
    line_ += item;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  std::string out;
  CommaTextWriter writer(out);
  for (const auto& item : items) writer.Item(item);
  return out;
}

void SplitCommaText(std::string_view line, std::vector<std::string>& items) {
  std::size_t count = 0;
  // The next item, reusing a string left in `items` by an earlier line.
  auto nextItem = [&]() -> std::string& {
    if (count == items.size()) items.emplace_back();
    std::string& item = items[count++];
    item.clear();
    return item;
  };
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
  const LeadByteTable& lead = AnsiLeadBytes();
  const std::size_t n = line.size();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  auto skipBlanks = [&](std::size_t i) {
    while (i < n && IsBlank(at(i))) ++i;
    return i;
  };

  std::size_t i = skipBlanks(0);
  while (i < n) {
    std::string& item = nextItem();
    if (line[i] == '"') {
      ++i;
      while (i < n) {
        if (lead[at(i)] && i + 1 < n) {
          item += line[i];
          item += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            item += '"';
            i += 2;
          } else {
            ++i;  // the closing quote
            break;
          }
        } else {
          item += line[i++];
        }
      }
    } else {
      const std::size_t start = i;
      while (i < n && line[i] != ',' && !IsBlank(at(i))) i += (lead[at(i)] && i + 1 < n) ? 2 : 1;
      item.assign(line.substr(start, i - start));
    }
    i = skipBlanks(i);
    if (i < n && line[i] == ',') {
      if (i + 1 == n) nextItem();
      i = skipBlanks(i + 1);
    }
  }
  items.resize(count);
}

std::vector<std::string> SplitCommaText(std::string_view line) {
  std::vector<std::string> items;
  SplitCommaText(line, items);
  return items;
}

}  // namespace halvex

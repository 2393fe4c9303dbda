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

std::string JoinCommaText(const std::vector<std::string>& items) {
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  const LeadByteTable& lead = AnsiLeadBytes();
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    if (NeedsQuotes(items[i], lead))
      AppendQuoted(out, items[i], lead);
    else
      out += items[i];
  }
  return out;
}

void SplitCommaText(std::string_view line, std::vector<std::string>& items) {
  items.clear();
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
    std::string item;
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
    items.push_back(std::move(item));
    i = skipBlanks(i);
    if (i < n && line[i] == ',') {
      if (i + 1 == n) items.emplace_back();
      i = skipBlanks(i + 1);
    }
  }
}

std::vector<std::string> SplitCommaText(std::string_view line) {
  std::vector<std::string> items;
  SplitCommaText(line, items);
  return items;
}

}  // namespace halvex

// The byte scans against a byte-by-byte reading of their rules. Built twice: with the sixteen-byte
// SSE2 scans and with the eight-byte scans of the 32-bit build (HALVEX_PORTABLE_SCANS).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ByteScan.h"

using namespace halvex;

namespace {

template <class IsHit>
std::size_t ReferenceFind(const std::string& text, std::size_t from, IsHit isHit) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (isHit(static_cast<unsigned char>(text[i]))) return i;
  return text.size();
}

// Texts of every length up to 70 made mostly of bytes that the first test of the eight-byte scans
// flags but that are no hit (NUL for the comma-text scan, tabs and the like for the line ends),
// with a true hit here and there: the cases where a scan could stop too early or too late.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static constexpr unsigned char kBytes[] = {0, 1, 9, 11, 12, 13, 10, 14, 31, 32, 33, '"', ',', 'a', 'A', 0x80, 0xFF};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes * 4 - 1);
  std::string text(length, 'x');
  for (char& c : text) {
    const std::size_t k = pick(random);
    if (k < sizeof kBytes) c = static_cast<char>(kBytes[k]);
  }
  return text;
}

}  // namespace

TEST(ByteScan, FindsWhatAByteByByteReadingFinds) {
  std::mt19937 random(2026);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = RandomText(random, static_cast<std::size_t>(round % 71));
    for (std::size_t from = 0; from <= text.size(); ++from) {
      ASSERT_EQ(FindLineEnd(text, from), ReferenceFind(text, from, IsLineEnd))
          << "line end from " << from << " in a text of " << text.size();
      ASSERT_EQ(FindCommaTextSpecial(text.data(), from, text.size()), ReferenceFind(text, from, IsCommaTextSpecial))
          << "comma-text special from " << from << " in a text of " << text.size();
      ASSERT_EQ(FindCommaTextSpecialOrNul(text.data(), from, text.size()),
                ReferenceFind(text, from, [](unsigned char c) { return c == 0 || IsCommaTextSpecial(c); }))
          << "comma-text special or NUL from " << from << " in a text of " << text.size();
    }
  }
}

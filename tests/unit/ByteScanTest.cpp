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

// Texts made mostly of bytes that the first test of the eight-byte scans flags but that are no hit
// (NUL for the comma-text scan, tabs and the like for the line ends), or that differ from a hit in
// one bit only (0xA2 from a quote, '-' from a comma), with a true hit here and there: the cases
// where a scan could stop too early or too late.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static constexpr unsigned char kBytes[] = {0,   1,   9,   11,  12,   13,   10,   14,   31,   32,  33,
                                             '"', ',', 'a', 'A', 0x80, 0xFF, 0xA0, 0xA2, 0xAC, '#', '-'};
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
      ASSERT_EQ(FindQuoteOrLineEnd(text, from),
                ReferenceFind(text, from, [](unsigned char c) { return c == '"' || IsLineEnd(c); }))
          << "quote or line end from " << from << " in a text of " << text.size();
    }
  }
}

// The cursor answers from blocks of 64 bytes: texts of up to three blocks and a bit, asked from
// every place in turn, or by random steps (of a whole block and more at times).
TEST(ByteScan, CursorFindsWhatAByteByByteReadingFinds) {
  const auto isHit = [](unsigned char c) { return c == 0 || IsCommaTextSpecial(c); };
  std::mt19937 random(64);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = RandomText(random, static_cast<std::size_t>(round % 200));
    SpecialByteCursor everyPlace(text.data(), text.size());
    for (std::size_t from = 0; from <= text.size(); ++from)
      ASSERT_EQ(everyPlace.Next(from), ReferenceFind(text, from, isHit))
          << "asked from " << from << " in turn, in a text of " << text.size();
    SpecialByteCursor steps(text.data(), text.size());
    for (std::size_t from = 0; from <= text.size(); from += random() % (random() % 8 ? 4 : 100))
      ASSERT_EQ(steps.Next(from), ReferenceFind(text, from, isHit))
          << "asked from " << from << " by steps, in a text of " << text.size();
  }
}

// Every byte value at every place of a block, for the bit tricks of the block tests: runs of all
// 256 values, each run starting one place further on.
TEST(ByteScan, JudgesEveryByteValueAtEveryPlace) {
  const auto isHit = [](unsigned char c) { return c == 0 || IsCommaTextSpecial(c); };
  for (std::size_t shift = 0; shift < 64; ++shift) {
    std::string text(shift, 'x');
    for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
    SpecialByteCursor cursor(text.data(), text.size());
    for (std::size_t from = 0; from <= text.size(); ++from) {
      ASSERT_EQ(cursor.Next(from), ReferenceFind(text, from, isHit)) << "from " << from << " after " << shift;
      ASSERT_EQ(FindCommaTextSpecial(text.data(), from, text.size()), ReferenceFind(text, from, IsCommaTextSpecial))
          << "from " << from << " after " << shift;
    }
  }
}

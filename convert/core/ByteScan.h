// Scans for the bytes that end a list line and the bytes that a comma-text item must quote. Every
// byte of every list passes through them, so they test sixteen bytes at a time where the processor
// has SSE2 (every x86-64) and eight at a time elsewhere (the 32-bit release build).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// HALVEX_PORTABLE_SCANS forces the eight-byte scans, so that tests on x86-64 cover them too.
#if defined(__SSE2__) && !defined(HALVEX_PORTABLE_SCANS)
#define HALVEX_SSE2_SCANS 1
#include <emmintrin.h>
#endif

namespace halvex {
namespace byte_scan {

// A byte that none of the scans below looks for, to fill out a short text to sixteen bytes.
inline constexpr char kFiller = 'A';

// The first byte at or after `from` for which `isHit` holds, or `n`; `block16` gives a bit per byte
// of the sixteen at a pointer, `swar8` a high bit per byte of eight (where the lowest flagged byte
// is a true hit and higher ones need `isHit` to confirm).
template <class Block16, class Swar8, class IsHit>
inline std::size_t Find(const char* text, std::size_t from, std::size_t n, Block16 block16, Swar8 swar8, IsHit isHit) {
  std::size_t i = from;
#ifdef HALVEX_SSE2_SCANS
  (void)swar8, (void)isHit;
  for (; i + 16 <= n; i += 16)
    if (const unsigned hits = block16(text + i)) return i + static_cast<std::size_t>(std::countr_zero(hits));
  if (i == n) return n;
  const std::size_t rest = n - i;
  unsigned hits;
  if (n >= 16) {
    // The last sixteen bytes of the text, with the ones already passed shifted out.
    hits = block16(text + n - 16) >> (16 - rest);
  } else {
    // A text shorter than sixteen bytes is copied out rather than read beyond its end.
    char block[16];
    std::memset(block, kFiller, sizeof block);
    std::memcpy(block, text + i, rest);
    hits = block16(block);
  }
  return hits ? i + static_cast<std::size_t>(std::countr_zero(hits)) : n;
#else
  (void)block16;
  while (i + 8 <= n) {
    std::uint64_t x;
    std::memcpy(&x, text + i, 8);
    for (std::uint64_t hits = swar8(x); hits; hits &= hits - 1) {
      const std::size_t j = i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      if (isHit(static_cast<unsigned char>(text[j]))) return j;
    }
    i += 8;
  }
  for (; i < n; ++i)
    if (isHit(static_cast<unsigned char>(text[i]))) return i;
  return n;
#endif
}

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;
// A high bit in each byte below `limit`; exact for the lowest such byte only (a borrow runs upwards).
inline std::uint64_t Below(std::uint64_t x, std::uint64_t limit) { return (x - kOnes * limit) & ~x & kHighs; }
inline std::uint64_t Equal(std::uint64_t x, unsigned char c) { return Below(x ^ (kOnes * c), 1); }

#ifdef HALVEX_SSE2_SCANS
inline __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Is(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }
#endif

}  // namespace byte_scan

// True for a byte 1 to 32, a double quote or a comma: the bytes that make a comma-text item quoted.
inline bool IsCommaTextSpecial(unsigned char c) { return (c >= 1 && c <= 32) || c == '"' || c == ','; }

// The position of the first comma-text special byte in `text[from, n)`, or `n`. A NUL is not one.
inline std::size_t FindCommaTextSpecial(const char* text, std::size_t from, std::size_t n) {
  using namespace byte_scan;
  return Find(
      text, from, n,
#ifdef HALVEX_SSE2_SCANS
      [](const char* p) {
        const __m128i x = Load16(p);
        const __m128i upTo32 = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(32)), x);
        const __m128i blank = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_setzero_si128()), upTo32);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, _mm_or_si128(Is(x, '"'), Is(x, ',')))));
      },
#else
      0,
#endif
      [](std::uint64_t x) { return Below(x, 33) | Equal(x, '"') | Equal(x, ','); }, IsCommaTextSpecial);
}

// True for CR, LF and NUL: the bytes at which a stored list is cut into lines.
inline bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The position of the first CR, LF or NUL in `text` from `from` on, or its size.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  using namespace byte_scan;
  return Find(
      text.data(), from, text.size(),
#ifdef HALVEX_SSE2_SCANS
      [](const char* p) {
        const __m128i x = Load16(p);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(Is(x, '\r'), Is(x, '\n')), _mm_cmpeq_epi8(x, _mm_setzero_si128()))));
      },
#else
      0,
#endif
      [](std::uint64_t x) { return Below(x, 14); }, IsLineEnd);
}

}  // namespace halvex

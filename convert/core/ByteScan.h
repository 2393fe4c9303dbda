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

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;
// A high bit in each byte below `limit`; exact for the lowest such byte only (a borrow runs upwards).
inline std::uint64_t Below(std::uint64_t x, std::uint64_t limit) { return (x - kOnes * limit) & ~x & kHighs; }
inline std::uint64_t Equal(std::uint64_t x, unsigned char c) { return Below(x ^ (kOnes * c), 1); }

#ifdef HALVEX_SSE2_SCANS
inline __m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline long long Load8(const char* p) {
  long long x;
  std::memcpy(&x, p, 8);
  return x;
}
inline int Load4(const char* p) {
  int x;
  std::memcpy(&x, p, 4);
  return x;
}
inline __m128i Is(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }
#endif

// The first byte at or after `from` for which `isHit` holds, or `n`; `block16` gives a bit per byte
// of sixteen bytes in a register, `swar8` a high bit per byte of eight (where the lowest flagged
// byte is a true hit and higher ones need `isHit` to confirm).
template <class Block16, class Swar8, class IsHit>
inline std::size_t Find(const char* text, std::size_t from, std::size_t n, Block16 block16, Swar8 swar8, IsHit isHit) {
  std::size_t i = from;
#ifdef HALVEX_SSE2_SCANS
  (void)swar8;
  auto at = [&](unsigned hits, std::size_t base) { return base + static_cast<std::size_t>(std::countr_zero(hits)); };
  for (; i + 16 <= n; i += 16)
    if (const unsigned hits = block16(Load16(text + i))) return at(hits, i);
  const std::size_t rest = n - i;
  if (rest == 0) return n;
  if (n >= 16) {
    // The last sixteen bytes of the text, with the ones already passed shifted out.
    const unsigned hits = block16(Load16(text + n - 16)) >> (16 - rest);
    return hits ? at(hits, i) : n;
  }
  // A short rest is read as two overlapping halves, its first and its last eight (or four) bytes,
  // so that nothing beyond the text is read and no byte goes through memory twice.
  if (rest >= 8) {
    const unsigned hits = block16(_mm_set_epi64x(Load8(text + n - 8), Load8(text + i)));
    if (hits & 0xFF) return at(hits & 0xFF, i);
    return hits ? at(hits >> 8, n - 8) : n;
  }
  if (rest >= 4) {
    const unsigned hits = block16(_mm_set_epi32(0, 0, Load4(text + n - 4), Load4(text + i))) & 0xFF;
    if (hits & 0xF) return at(hits & 0xF, i);
    return hits ? at(hits >> 4, n - 4) : n;
  }
  for (; i < n; ++i)
    if (isHit(static_cast<unsigned char>(text[i]))) return i;
  return n;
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

}  // namespace byte_scan

// True for a byte 1 to 32, a double quote or a comma: the bytes that make a comma-text item quoted.
inline bool IsCommaTextSpecial(unsigned char c) { return (c >= 1 && c <= 32) || c == '"' || c == ','; }

namespace byte_scan {

// The first comma-text special byte in `text[from, n)`, or `n`; with `kNulToo` a NUL as well.
template <bool kNulToo>
inline std::size_t FindCommaTextSpecialBytes(const char* text, std::size_t from, std::size_t n) {
  return Find(
      text, from, n,
#ifdef HALVEX_SSE2_SCANS
      [](__m128i x) {
        __m128i blank = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(32)), x);
        if constexpr (!kNulToo) blank = _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_setzero_si128()), blank);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, _mm_or_si128(Is(x, '"'), Is(x, ',')))));
      },
#else
      0,
#endif
      [](std::uint64_t x) { return Below(x, 33) | Equal(x, '"') | Equal(x, ','); },
      [](unsigned char c) { return IsCommaTextSpecial(c) || (kNulToo && c == 0); });
}

}  // namespace byte_scan

// The position of the first comma-text special byte in `text[from, n)`, or `n`. A NUL is not one.
inline std::size_t FindCommaTextSpecial(const char* text, std::size_t from, std::size_t n) {
  return byte_scan::FindCommaTextSpecialBytes<false>(text, from, n);
}

// The same with NUL counted too. A text with none of these bytes needs no quotes and holds no byte
// that ends a line (CR and LF are blanks), so a writer that must check both does it in one scan.
inline std::size_t FindCommaTextSpecialOrNul(const char* text, std::size_t from, std::size_t n) {
  return byte_scan::FindCommaTextSpecialBytes<true>(text, from, n);
}

// True for CR, LF and NUL: the bytes at which a stored list is cut into lines.
inline bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The position of the first CR, LF or NUL in `text` from `from` on, or its size.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  using namespace byte_scan;
  return Find(
      text.data(), from, text.size(),
#ifdef HALVEX_SSE2_SCANS
      [](__m128i x) {
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(Is(x, '\r'), Is(x, '\n')), _mm_cmpeq_epi8(x, _mm_setzero_si128()))));
      },
#else
      0,
#endif
      [](std::uint64_t x) { return Below(x, 14); }, IsLineEnd);
}

}  // namespace halvex

// Scans for the bytes that end a list line and the bytes that a comma-text item must quote. Every
// byte of every list passes through them, so they test sixteen bytes at a time where the processor
// has SSE2 (every x86-64) and eight at a time elsewhere (the 32-bit release build). A reader that
// walks a whole line from one such byte to the next judges it a block of 64 bytes at a time
// (SpecialByteCursor).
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
// The two kinds of scan live in namespaces of their own: a program that builds some files with the
// eight-byte scans (the tests of them) and links the core built with SSE2 then holds two sets of
// functions, not two different bodies under one name of which the linker keeps either.
#ifdef HALVEX_SSE2_SCANS
inline namespace sse2_scans {
#else
inline namespace eight_byte_scans {
#endif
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

#ifdef HALVEX_SSE2_SCANS
// A bit per byte of `x` that is a comma-text special byte or a NUL (0 to 32, a quote or a comma).
inline unsigned SpecialOrNulBits16(__m128i x) {
  // Without its bit 1 a quote (0x22) reads as a space, and no other byte above 32 as 32 or less:
  // one comparison takes both.
  const __m128i y = _mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xFD)));
  const __m128i upTo32OrQuote = _mm_cmpeq_epi8(_mm_min_epu8(y, _mm_set1_epi8(32)), y);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(upTo32OrQuote, Is(x, ','))));
}

// The same for the 64 bytes at `p`, the first byte's bit lowest.
inline std::uint64_t SpecialOrNulBits64(const char* p) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < 4; ++k) bits |= std::uint64_t{SpecialOrNulBits16(Load16(p + 16 * k))} << (16 * k);
  return bits;
}
#else
// A high bit in each byte of `x` that is a comma-text special byte or a NUL, exact for every byte:
// each sum below stays within its byte (at most 0x7F + 0x7F), so nothing carries into the next.
inline std::uint64_t SpecialOrNulHighs(std::uint64_t x) {
  constexpr std::uint64_t kLows = ~kHighs;
  // Each sets a byte's high bit where its low seven bits are 33 or more and no quote (without bit
  // 1 a quote reads as a space, and no other byte above 32 as 32 or less), or no comma.
  const std::uint64_t from33NoQuote = (x & kLows & ~(kOnes * 2)) + kOnes * (0x80 - 33);
  const std::uint64_t noComma = ((x & kLows) ^ (kOnes * ',')) + kLows;
  // A byte with its own high bit set is none of them.
  return ~(x | (from33NoQuote & noComma)) & kHighs;
}

// A bit per byte of the 64 bytes at `p` that is a comma-text special byte or a NUL, the first
// byte's bit lowest.
inline std::uint64_t SpecialOrNulBits64(const char* p) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    std::uint64_t x;
    std::memcpy(&x, p + 8 * k, 8);
    // The multiplication moves the high bit of byte j to bit 56 + j; no two of its partial
    // products share a bit, so nothing carries.
    const std::uint64_t gathered = ((SpecialOrNulHighs(x) >> 7) * 0x0102040810204080ull) >> 56;
    bits |= gathered << (8 * k);
  }
  return bits;
}
#endif

// The first comma-text special byte in `text[from, n)`, or `n`; with `kNulToo` a NUL as well.
template <bool kNulToo>
inline std::size_t FindCommaTextSpecialBytes(const char* text, std::size_t from, std::size_t n) {
  return Find(
      text, from, n,
#ifdef HALVEX_SSE2_SCANS
      [](__m128i x) {
        const unsigned hits = SpecialOrNulBits16(x);
        if constexpr (kNulToo) return hits;
        return hits & ~static_cast<unsigned>(_mm_movemask_epi8(Is(x, '\0')));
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

// The comma-text special bytes and NULs of a text, for a reader that walks it forward from one
// such byte to the next, as the comma-text splitter does: each block of 64 bytes is judged once
// into a bit per byte (four sixteen-byte tests with SSE2, eight eight-byte ones elsewhere), and
// each question is answered from those bits by counting trailing zeros. Never reads beyond the text.
class SpecialByteCursor {
 public:
  SpecialByteCursor(const char* text, std::size_t n) : text_(text), n_(n) { Load(0); }

  // The first comma-text special byte or NUL at or after `from`, or n; `from` is at most n and
  // never smaller than the time before.
  std::size_t Next(std::size_t from) {
    if (const std::size_t offset = from - base_; offset < kBlock) {
      if (const std::uint64_t ahead = bits_ >> offset) return from + static_cast<std::size_t>(std::countr_zero(ahead));
    }
    return NextAcrossBlocks(from);
  }

 private:
  static constexpr std::size_t kBlock = 64;

  // Next, where the current block has no hit from `from` on, or `from` lies outside it.
  std::size_t NextAcrossBlocks(std::size_t from) {
    for (;;) {
      // A `from` before the block asks from its start: the blocks passed had no hit from an earlier
      // `from` on.
      const std::size_t offset = from > base_ ? from - base_ : 0;
      if (offset < kBlock) {
        if (const std::uint64_t ahead = bits_ >> offset)
          return base_ + offset + static_cast<std::size_t>(std::countr_zero(ahead));
      }
      if (n_ - base_ <= kBlock) return n_;
      Load(base_ + kBlock);
    }
  }

  void Load(std::size_t base) {
    base_ = base;
    const std::size_t rest = n_ - base;
    if (rest >= kBlock) {
      bits_ = byte_scan::SpecialOrNulBits64(text_ + base);
    } else if (n_ >= kBlock) {
      // The last 64 bytes of the text, with those already judged shifted out.
      bits_ = byte_scan::SpecialOrNulBits64(text_ + n_ - kBlock) >> (kBlock - rest);
    } else {
      // A text shorter than a block, copied; the zeros after it read as a NUL at n, which is the
      // answer there anyway.
      char block[kBlock] = {};
      if (rest) std::memcpy(block, text_ + base, rest);
      bits_ = byte_scan::SpecialOrNulBits64(block);
    }
  }

  const char* text_;
  std::size_t n_;
  std::size_t base_ = 0;  // where the block of bits_ starts
  std::uint64_t bits_ = 0;
};

// True for CR, LF and NUL: the bytes at which a stored list is cut into lines.
inline bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

namespace byte_scan {

// The first CR, LF or NUL in `text` from `from` on, or its size; with `kQuoteToo` a double quote
// as well.
template <bool kQuoteToo>
inline std::size_t FindLineEndBytes(std::string_view text, std::size_t from) {
  return Find(
      text.data(), from, text.size(),
#ifdef HALVEX_SSE2_SCANS
      [](__m128i x) {
        __m128i hits = _mm_or_si128(_mm_or_si128(Is(x, '\r'), Is(x, '\n')), _mm_cmpeq_epi8(x, _mm_setzero_si128()));
        if constexpr (kQuoteToo) hits = _mm_or_si128(hits, Is(x, '"'));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
      },
#else
      0,
#endif
      [](std::uint64_t x) { return kQuoteToo ? Below(x, 14) | Equal(x, '"') : Below(x, 14); },
      [](unsigned char c) { return IsLineEnd(c) || (kQuoteToo && c == '"'); });
}

}  // namespace byte_scan

// The position of the first CR, LF or NUL in `text` from `from` on, or its size.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  return byte_scan::FindLineEndBytes<false>(text, from);
}

// The position of the first double quote, CR, LF or NUL in `text` from `from` on, or its size: the
// bytes that a writer of quoted items which must stay on one line changes (a quote is doubled, the
// others are written as blanks).
inline std::size_t FindQuoteOrLineEnd(std::string_view text, std::size_t from) {
  return byte_scan::FindLineEndBytes<true>(text, from);
}

}  // namespace sse2_scans or eight_byte_scans
}  // namespace halvex

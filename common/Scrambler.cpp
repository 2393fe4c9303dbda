// The keyed text scrambler. Layout: one digit n, the shifted key (n digits of a random number and
// the password), then the body, each byte plus the shifted key byte of its position, modulo 256.
#include "Scrambler.h"

#include <charconv>
#include <cstring>

#include "Platform.h"

namespace halvex {
namespace {

// splitmix64: the number only varies the scrambled text, so a fast generator is enough. Each thread
// seeds its own once from the clock; a million lines then cost a million cheap steps, not a
// million clock reads.
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t x = state += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr std::size_t kBlock = 16;
constexpr std::size_t kMaxRepeatedKey = 256;

std::size_t DigitCount(std::uint32_t number) {
  std::size_t count = 1;
  while (number >= 10) number /= 10, ++count;
  return count;
}

}  // namespace

std::uint32_t DrawScrambleNumber() {
  const std::uint64_t span = kScrambleNumberMax - kScrambleNumberMin + 1;
  thread_local std::uint64_t state = ClockSeed();
  return static_cast<std::uint32_t>(kScrambleNumberMin + SplitMix64(state) % span);
}

std::size_t ScrambledLength(std::size_t plainLength, std::size_t passwordLength, std::uint32_t number) {
  return 1 + DigitCount(number) + passwordLength + plainLength;
}

void ScrambleWithNumber(std::string_view plain, std::string_view password, std::uint32_t number, std::string& out) {
  if (password.empty()) {
    out.assign(kEmptyPasswordError);
    return;
  }
  out.resize(ScrambledLength(plain.size(), password.size(), number));
  WriteScrambled(out.data(), plain, password, number);
}

char* WriteScrambled(char* const out, std::string_view plain, std::string_view password, std::uint32_t number) {
  char digits[10];
  const std::size_t digitCount =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  out[0] = static_cast<char>('0' + digitCount % 10);
  char* const key = out + 1;
  std::memcpy(key, digits, digitCount);
  std::memcpy(key + digitCount, password.data(), password.size());
  const std::size_t keyLength = digitCount + password.size();
  for (std::size_t i = 0; i < keyLength; ++i)
    key[i] = static_cast<char>(static_cast<unsigned char>(key[i]) + kScrambleShift);
  char* const body = key + keyLength;
  // The key is applied one key length at a time: inner loops without a wrap test vectorise.
  for (std::size_t start = 0; start < plain.size(); start += keyLength) {
    const std::size_t n = plain.size() - start < keyLength ? plain.size() - start : keyLength;
    for (std::size_t j = 0; j < n; ++j)
      body[start + j] =
          static_cast<char>(static_cast<unsigned char>(plain[start + j]) + static_cast<unsigned char>(key[j]));
  }
  return body + plain.size();
}

std::string ScrambleWithNumber(std::string_view plain, std::string_view password, std::uint32_t number) {
  std::string result;
  ScrambleWithNumber(plain, password, number, result);
  return result;
}

void Scramble(std::string_view plain, std::string_view password, std::string& out) {
  if (password.empty()) {
    out.assign(kEmptyPasswordError);
    return;
  }
  ScrambleWithNumber(plain, password, DrawScrambleNumber(), out);
}

std::string Scramble(std::string_view plain, std::string_view password) {
  std::string result;
  Scramble(plain, password, result);
  return result;
}

void Unscramble(std::string_view scrambled, std::string_view password, std::string& out) {
  if (password.empty()) {
    out.assign(kIncorrectPasswordError);
    return;
  }
  if (scrambled.empty() || scrambled[0] < '0' || scrambled[0] > '9') {
    out.assign(kStringCorruptedError);
    return;
  }
  const std::size_t digitCount = static_cast<std::size_t>(scrambled[0] - '0');
  const std::string_view rest = scrambled.substr(1);
  const std::string_view shiftedKey = rest.substr(0, digitCount + password.size());
  const std::string_view body = rest.substr(shiftedKey.size());

  // Only the key's last L bytes are tested; a key shorter than the password cannot match.
  if (shiftedKey.size() < password.size()) {
    out.assign(kIncorrectPasswordError);
    return;
  }
  const std::size_t offset = shiftedKey.size() - password.size();
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto k = static_cast<unsigned char>(static_cast<unsigned char>(shiftedKey[offset + i]) - kScrambleShift);
    if (k != static_cast<unsigned char>(password[i])) {
      out.assign(kIncorrectPasswordError);
      return;
    }
  }

  out.resize(body.size());
  char* const plainAt = out.data();
  const std::size_t keyLength = shiftedKey.size();
  std::size_t done = 0;
  std::size_t at = 0;  // the key position of body byte `done`
  // Every version 3 line passes here. Sixteen bytes at a time, each block taking its sixteen key
  // bytes with one copy from the key repeated past its end, so that the subtraction is one
  // vector operation; keys too long for the block on the stack go byte by byte.
  if (keyLength + kBlock <= kMaxRepeatedKey) {
    unsigned char repeated[kMaxRepeatedKey];
    std::memcpy(repeated, shiftedKey.data(), keyLength);
    if (keyLength >= kBlock)
      std::memcpy(repeated + keyLength, repeated, kBlock);
    else
      for (std::size_t i = keyLength; i < keyLength + kBlock; ++i) repeated[i] = repeated[i - keyLength];
    for (; done + kBlock <= body.size(); done += kBlock) {
      unsigned char block[kBlock];
      std::memcpy(block, body.data() + done, kBlock);
      for (std::size_t j = 0; j < kBlock; ++j) block[j] = static_cast<unsigned char>(block[j] - repeated[at + j]);
      std::memcpy(plainAt + done, block, kBlock);
      for (at += kBlock; at >= keyLength;) at -= keyLength;
    }
  }
  for (; done < body.size(); ++done) {
    plainAt[done] =
        static_cast<char>(static_cast<unsigned char>(body[done]) - static_cast<unsigned char>(shiftedKey[at]));
    if (++at == keyLength) at = 0;
  }
}

std::string Unscramble(std::string_view scrambled, std::string_view password) {
  std::string result;
  Unscramble(scrambled, password, result);
  return result;
}

bool IsUnscrambleError(std::string_view text) {
  return text == kIncorrectPasswordError || text == kStringCorruptedError;
}

}  // namespace halvex

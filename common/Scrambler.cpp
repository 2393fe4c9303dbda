// The keyed text scrambler. Layout: one digit n, the shifted key (n digits of a random number and
// the password), then the body, each byte plus the shifted key byte of its position, modulo 256.
#include "Scrambler.h"

#include <charconv>
#include <cstring>

#include "Platform.h"

namespace halvex {
namespace {

// splitmix64: a fast generator is enough here, and reseeding it on every call costs nothing, which
// matters when a million lines are scrambled.
std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint32_t DrawNumber() {
  const std::uint64_t span = kScrambleNumberMax - kScrambleNumberMin + 1;
  return static_cast<std::uint32_t>(kScrambleNumberMin + SplitMix64(ClockSeed()) % span);
}

}  // namespace

void ScrambleWithNumber(std::string_view plain, std::string_view password, std::uint32_t number, std::string& result) {
  if (password.empty()) {
    result.assign(kEmptyPasswordError);
    return;
  }
  char digits[10];
  const std::size_t digitCount = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
  result.resize(1 + digitCount + password.size() + plain.size());
  char* const out = result.data();
  out[0] = static_cast<char>('0' + digitCount % 10);
  char* const key = out + 1;
  std::memcpy(key, digits, digitCount);
  std::memcpy(key + digitCount, password.data(), password.size());
  const std::size_t keyLength = digitCount + password.size();
  for (std::size_t i = 0; i < keyLength; ++i)
    key[i] = static_cast<char>(static_cast<unsigned char>(key[i]) + kScrambleShift);
  char* const body = key + keyLength;
  std::size_t j = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    body[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) + static_cast<unsigned char>(key[j]));
    if (++j == keyLength) j = 0;
  }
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
  ScrambleWithNumber(plain, password, DrawNumber(), out);
}

std::string Scramble(std::string_view plain, std::string_view password) {
  std::string result;
  Scramble(plain, password, result);
  return result;
}

std::string Unscramble(std::string_view scrambled, std::string_view password) {
  if (password.empty()) return std::string(kIncorrectPasswordError);
  if (scrambled.empty() || scrambled[0] < '0' || scrambled[0] > '9') return std::string(kStringCorruptedError);
  const std::size_t digitCount = static_cast<std::size_t>(scrambled[0] - '0');
  const std::string_view rest = scrambled.substr(1);
  const std::string_view shiftedKey = rest.substr(0, digitCount + password.size());
  const std::string_view body = rest.substr(shiftedKey.size());

  // Only the key's last L bytes are tested; a key shorter than the password cannot match.
  if (shiftedKey.size() < password.size()) return std::string(kIncorrectPasswordError);
  const std::size_t offset = shiftedKey.size() - password.size();
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto k = static_cast<unsigned char>(static_cast<unsigned char>(shiftedKey[offset + i]) - kScrambleShift);
    if (k != static_cast<unsigned char>(password[i])) return std::string(kIncorrectPasswordError);
  }

  std::string result(body);
  std::size_t j = 0;
  for (char& c : result) {
    c = static_cast<char>(static_cast<unsigned char>(c) - static_cast<unsigned char>(shiftedKey[j]));
    if (++j == shiftedKey.size()) j = 0;
  }
  return result;
}

bool IsUnscrambleError(std::string_view text) {
  return text == kIncorrectPasswordError || text == kStringCorruptedError;
}

}  // namespace halvex

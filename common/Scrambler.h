// The keyed text scrambler that hides version 3 lines and version 5 field 23 from a casual glance.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

// Stored format constants. Changing either makes lists written before unreadable.
//
// kScrambleShift is added to every key byte. It is 3 so that a key of digits and printable ASCII
// (byte 32 to 126) never shifts onto NUL, CR or LF, and printable text scrambled under a printable
// key stays at or below 126 + 126 + 3 = 255: scrambled lines never break when stored as lines.
inline constexpr unsigned kScrambleShift = 3;
// The random number mixed into every key has four to eight decimal digits.
inline constexpr std::uint32_t kScrambleNumberMin = 1000;
inline constexpr std::uint32_t kScrambleNumberMax = 99999999;

inline constexpr std::string_view kEmptyPasswordError = "HalvexEncryptError*-*Password can't be empty";
inline constexpr std::string_view kIncorrectPasswordError = "HalvexEncryptError*-*Incorrect password";
inline constexpr std::string_view kStringCorruptedError = "HalvexCryptError*-*String corrupted";

// Scrambles `plain` under `password` with a random number drawn from a generator seeded from the
// clock. Never throws; an empty password gives kEmptyPasswordError.
std::string Scramble(std::string_view plain, std::string_view password);

// The same with the random number given, for tests and for callers that bring their own source.
std::string ScrambleWithNumber(std::string_view plain, std::string_view password, std::uint32_t number);

// The same two, writing the result into `out` (replaced) so that a caller in a loop keeps its buffer.
void Scramble(std::string_view plain, std::string_view password, std::string& out);
void ScrambleWithNumber(std::string_view plain, std::string_view password, std::uint32_t number, std::string& out);

// The number Scramble mixes in, from a generator that each thread seeds once from the clock.
std::uint32_t DrawScrambleNumber();

// For writers that place the scrambled text themselves: its length under a non-empty password,
// and the text written at `out` (ScrambledLength bytes), giving its end.
std::size_t ScrambledLength(std::size_t plainLength, std::size_t passwordLength, std::uint32_t number);
char* WriteScrambled(char* out, std::string_view plain, std::string_view password, std::uint32_t number);

// The plain text, or kIncorrectPasswordError or kStringCorruptedError. Never throws.
std::string Unscramble(std::string_view scrambled, std::string_view password);

// The same, writing the result into `out` (replaced).
void Unscramble(std::string_view scrambled, std::string_view password, std::string& out);

// True when `text` is one of the two error texts that Unscramble returns.
bool IsUnscrambleError(std::string_view text);

}  // namespace halvex

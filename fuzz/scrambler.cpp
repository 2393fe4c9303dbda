// Fuzzes Unscramble with any text, and checks that scramble then unscramble gives the text back.
// Input layout: one byte for the password length (mod 48), the password, four bytes of the random
// number, then the plain text.
#include "Scrambler.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Settings.h"

using namespace halvex;

namespace {

std::string_view Take(std::string_view& rest, std::size_t n) {
  const std::string_view head = rest.substr(0, n);
  rest.remove_prefix(head.size());
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Stored lines arrive as any bytes: unscrambling them must never fail other than by its texts.
  const std::string plainOfAny = Unscramble(input, kDefaultListKey);
  FuzzCheck(IsUnscrambleError(plainOfAny) || plainOfAny.size() < input.size(),
            "Unscramble gave a plain text as long as its input or longer");

  std::string_view rest = input;
  const std::string_view lengthByte = Take(rest, 1);
  const std::size_t passwordLength = lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]) % 48;
  const std::string_view password = Take(rest, passwordLength);
  std::uint32_t number = 0;
  for (char c : Take(rest, 4)) number = number << 8 | static_cast<unsigned char>(c);
  // The length digit holds one decimal digit, so the number has at most nine.
  number %= 1000000000;
  const std::string_view plain = rest;

  if (password.empty()) {
    FuzzCheck(Scramble(plain, password) == kEmptyPasswordError, "Scramble accepted an empty password");
    FuzzCheck(Unscramble(plain, password) == kIncorrectPasswordError, "Unscramble accepted an empty password");
    return 0;
  }
  const std::string scrambled = ScrambleWithNumber(plain, password, number);
  FuzzCheck(scrambled.size() == 1 + std::to_string(number).size() + password.size() + plain.size(),
            "scrambled text is not 1 + digits + password + plain bytes long");
  FuzzCheck(Unscramble(scrambled, password) == plain, "unscramble(scramble(text)) is not the text");
  FuzzCheck(Unscramble(Scramble(plain, password), password) == plain,
            "unscramble(scramble(text)) with a clock-drawn number is not the text");
  // The variant that writes into a caller's buffer must replace what the buffer held before.
  std::string reused = scrambled + scrambled;
  ScrambleWithNumber(plain, password, number, reused);
  FuzzCheck(reused == scrambled, "scrambling into a used buffer gave another text");
  return 0;
}

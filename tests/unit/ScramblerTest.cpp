// The keyed text scrambler: its stored layout, its error texts and its round trips.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Scrambler.h"
#include "Settings.h"

using namespace halvex;

namespace {
std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}
}  // namespace

TEST(Scrambler, EveryByteValueComesBack) {
  const std::string plain = AllBytes() + AllBytes();
  for (const char* key : {"k", "Ferry Lane Tulip", "\xff\x80\x01"}) {
    const std::string scrambled = Scramble(plain, key);
    EXPECT_EQ(Unscramble(scrambled, key), plain) << "key \"" << key << "\"";
  }
}

TEST(Scrambler, LayoutIsDigitCountShiftedKeyThenBody) {
  const std::string s = ScrambleWithNumber("AB", "pw", 1234);
  ASSERT_EQ(s.size(), 1u + 4 + 2 + 2);
  EXPECT_EQ(s[0], '4');
  const std::string key = "1234pw";
  for (std::size_t i = 0; i < key.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(s[1 + i]), static_cast<unsigned char>(key[i] + kScrambleShift))
        << "key byte " << i;
  // The shifted key, not the plain one, is added to the body.
  EXPECT_EQ(static_cast<unsigned char>(s[7]), static_cast<unsigned char>('A' + '1' + kScrambleShift));
  EXPECT_EQ(static_cast<unsigned char>(s[8]), static_cast<unsigned char>('B' + '2' + kScrambleShift));
}

TEST(Scrambler, BodyLongerThanKeyReusesTheKeyFromItsFirstByte) {
  const std::string s = ScrambleWithNumber("abcdefg", "xy", 1000);  // key "1000xy": 6 bytes
  const unsigned char firstKeyByte = static_cast<unsigned char>('1' + kScrambleShift);
  EXPECT_EQ(static_cast<unsigned char>(s[1 + 6 + 6]), static_cast<unsigned char>('g' + firstKeyByte));
  EXPECT_EQ(Unscramble(s, "xy"), "abcdefg");
}

TEST(Scrambler, EmptyTextGivesKeyAloneAndComesBackEmpty) {
  const std::string s = Scramble("", "password");
  const std::size_t n = static_cast<std::size_t>(s[0] - '0');
  EXPECT_GE(n, 4u);
  EXPECT_LE(n, 8u);
  EXPECT_EQ(s.size(), 1 + n + 8);
  EXPECT_EQ(Unscramble(s, "password"), "");
}

TEST(Scrambler, PasswordLongerThanTextUsesOnlyTheFirstKeyBytes) {
  const std::string password(100, 'p');
  EXPECT_EQ(Unscramble(Scramble("hi", password), password), "hi");
}

TEST(Scrambler, NumberHasFourToEightDigitsAndVaries) {
  std::string previous;
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string s = Scramble("x", "k");
    EXPECT_GE(s[0], '4');
    EXPECT_LE(s[0], '8');
    if (!previous.empty() && s != previous) ++changes;
    previous = s;
  }
  EXPECT_GT(changes, 0) << "every call drew the same number";
}

TEST(Scrambler, ErrorTextsAndWhenEachComes) {
  const std::string good = ScrambleWithNumber("secret text", "Tulip", 55555);
  const struct {
    const char* what;
    std::string scrambled;
    std::string password;
    std::string_view expected;
  } cases[] = {
      {"scramble, empty password", "", "", kEmptyPasswordError},
      {"unscramble, empty password", good, "", kIncorrectPasswordError},
      {"wrong password", good, "Tulips", kIncorrectPasswordError},
      {"other password of the same length", good, "Tulap", kIncorrectPasswordError},
      {"empty text", "", "Tulip", kStringCorruptedError},
      {"first character not a digit", "x" + good.substr(1), "Tulip", kStringCorruptedError},
      {"never scrambled, starts with a letter", "hello world", "Tulip", kStringCorruptedError},
      {"never scrambled, starts with a digit", "5 apples and pears", "Tulip", kIncorrectPasswordError},
      {"cut short inside the key", good.substr(0, 8), "Tulip", kIncorrectPasswordError},
  };
  for (const auto& c : cases) {
    const std::string got = c.scrambled.empty() && c.expected == kEmptyPasswordError
                                ? Scramble("text", c.password)
                                : Unscramble(c.scrambled, c.password);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(Scrambler, CutShortInsideTheBodyGivesTheBeginning) {
  const std::string s = ScrambleWithNumber("secret text", "Tulip", 55555);
  EXPECT_EQ(Unscramble(s.substr(0, 1 + 5 + 5 + 6), "Tulip"), "secret");
}

TEST(Scrambler, PrefixOfThePasswordPassesTheKeyTest) {
  // Only the L' key bytes after the number are compared with a password of L' characters, so any
  // beginning of the true password passes and gives garbled text.
  const std::string s = ScrambleWithNumber("abc", "Tulip", 1234);
  for (const char* prefix : {"T", "Tu", "Tuli"}) {
    const std::string got = Unscramble(s, prefix);
    EXPECT_NE(got, kIncorrectPasswordError) << "prefix " << prefix;
    EXPECT_NE(got, "abc") << "prefix " << prefix;
  }
}

TEST(Scrambler, ALengthDigitOfZeroReadsAKeyOfThePasswordAlone) {
  std::string s = "0";
  for (char c : std::string("pw")) s += static_cast<char>(c + kScrambleShift);
  s += static_cast<char>('z' + 'p' + kScrambleShift);
  EXPECT_EQ(Unscramble(s, "pw"), "z");
}

// Stored lines must not break: version 5 field 23 is the scramble of the empty text under the
// field key, so its bytes are the shifted key alone; and printable text under a printable key
// must stay clear of NUL, CR and LF too.
TEST(Scrambler, ShiftKeepsScrambledTextLineSafe) {
  auto lineSafe = [](const std::string& s) { return s.find_first_of(std::string("\0\r\n", 3)) == std::string::npos; };
  for (std::string_view key : {kDefaultFieldKey, kDefaultListKey}) {
    // Between them these numbers hold every digit, at every length from four to eight.
    for (std::uint32_t number : {1000u, 23456u, 789012u, 3456789u, 99999999u, 10000000u})
      EXPECT_TRUE(lineSafe(ScrambleWithNumber("", key, number))) << "key " << key << ", number " << number;
  }
  std::string printable;
  for (int c = 32; c <= 126; ++c) printable += static_cast<char>(c);
  for (int k = 32; k <= 126; ++k) {
    const std::string key(1, static_cast<char>(k));
    EXPECT_TRUE(lineSafe(ScrambleWithNumber(printable, key, 99999999))) << "key byte " << k;
  }
}

// Unscrambling goes sixteen bytes at a time: against the byte-by-byte rule (body byte minus the
// shifted key byte of its position), for keys shorter and longer than a block and than the block
// on the stack, bodies of every length around those, and any bytes, not only scrambled text.
TEST(Scrambler, UnscrambleMatchesTheByteByByteRule) {
  std::mt19937_64 random(20261218);
  auto bytes = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(random() % 256);
    return s;
  };
  for (int n = 0; n < 20000; ++n) {
    const std::size_t passwordLength = 1 + random() % (n % 10 == 0 ? 300 : 40);
    const std::string password = bytes(passwordLength);
    const std::size_t digitCount = random() % 10;
    std::string key = bytes(digitCount);
    for (const char c : password) key += static_cast<char>(static_cast<unsigned char>(c) + kScrambleShift);
    const std::string body = bytes(random() % 600);
    const std::string scrambled = std::to_string(digitCount) + key + body;
    std::string expected(body.size(), '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
      expected[i] =
          static_cast<char>(static_cast<unsigned char>(body[i]) - static_cast<unsigned char>(key[i % key.size()]));
    ASSERT_EQ(Unscramble(scrambled, password), expected)
        << "key of " << key.size() << " bytes, body of " << body.size();
  }
}

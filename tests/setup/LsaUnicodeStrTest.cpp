// TLsaUnicodeStr: byte counts, the terminating zero, and the limit of its 16-bit lengths.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "LsaApi.h"

namespace halvex {
namespace {

struct LengthCase {
  std::string text;    // UTF-8
  std::wstring utf16;  // what the record must hold
  USHORT length;
  USHORT maximumLength;
};

std::string Repeat(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

class LsaUnicodeStrTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LsaUnicodeStrTest, CountsBytesAndEndsInAZeroCharacter) {
  const LengthCase& c = GetParam();
  TLsaUnicodeStr text(c.text);
  const LSA_UNICODE_STRING& value = text.Value();
  EXPECT_EQ(c.length, value.Length) << "Length of \"" << c.text.substr(0, 40) << "\"";
  EXPECT_EQ(c.maximumLength, value.MaximumLength) << "MaximumLength of \"" << c.text.substr(0, 40) << "\"";
  ASSERT_NE(nullptr, value.Buffer);
  EXPECT_TRUE(std::wstring_view(value.Buffer, value.Length / 2) == c.utf16)
      << "the record does not hold the UTF-16 of \"" << c.text.substr(0, 40) << "\"";
  EXPECT_EQ(0, value.Buffer[value.Length / 2]) << "no terminating zero after the text";
  EXPECT_EQ(&text.Value(), text.Get()) << "the calls must receive the record inside the object";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LsaUnicodeStrTest,
    ::testing::Values(LengthCase{"SeServiceLogonRight", L"SeServiceLogonRight", 38, 40}, LengthCase{"", L"", 0, 2},
                      // Polish and Japanese letters are one unit each, not their
                      // UTF-8 bytes; a character beyond U+FFFF is two.
                      LengthCase{"Łukasz-日本", L"\x0141ukasz-\x65E5\x672C", 18, 20},
                      LengthCase{"\xF0\xA0\x80\x8B", L"\xD840\xDC0B", 4, 6},
                      LengthCase{std::string(32766, 'a'), std::wstring(32766, L'a'), 65532, 65534},
                      // The limit counts UTF-16 units: 65532 bytes of UTF-8 still fit.
                      LengthCase{Repeat("Ł", 32766), std::wstring(32766, L'\x0141'), 65532, 65534}));

TEST(LsaUnicodeStrLimitTest, RefusesATextItsLengthsCannotCount) {
  EXPECT_THROW(TLsaUnicodeStr(std::string(32767, 'a')), std::length_error)
      << "32767 characters need 65536 bytes with the zero, more than 16 bits can count";
}

}  // namespace
}  // namespace halvex

// TLsaUnicodeStr: byte counts, the terminating zero, and the limit of its 16-bit lengths.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LsaApi.h"

namespace halvex {
namespace {

struct LengthCase {
  std::string text;
  USHORT length;
  USHORT maximumLength;
};

class LsaUnicodeStrTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LsaUnicodeStrTest, CountsBytesAndEndsInAZeroCharacter) {
  const LengthCase& c = GetParam();
  TLsaUnicodeStr text(c.text);
  const LSA_UNICODE_STRING& value = text.Value();
  EXPECT_EQ(c.length, value.Length) << "Length of \"" << c.text.substr(0, 40) << "\"";
  EXPECT_EQ(c.maximumLength, value.MaximumLength) << "MaximumLength of \"" << c.text.substr(0, 40) << "\"";
  ASSERT_NE(nullptr, value.Buffer);
  for (std::size_t i = 0; i < c.text.size() && i < 64; ++i)
    EXPECT_EQ(static_cast<WCHAR>(static_cast<unsigned char>(c.text[i])), value.Buffer[i]) << "character " << i;
  EXPECT_EQ(0, value.Buffer[value.Length / 2]) << "no terminating zero after the text";
  EXPECT_EQ(&text.Value(), text.Get()) << "the calls must receive the record inside the object";
}

INSTANTIATE_TEST_SUITE_P(Texts, LsaUnicodeStrTest,
                         ::testing::Values(LengthCase{"SeServiceLogonRight", 38, 40}, LengthCase{"", 0, 2},
                                           LengthCase{std::string(32766, 'a'), 65532, 65534}));

TEST(LsaUnicodeStrLimitTest, RefusesATextItsLengthsCannotCount) {
  EXPECT_THROW(TLsaUnicodeStr(std::string(32767, 'a')), std::length_error)
      << "32767 characters need 65536 bytes with the zero, more than 16 bits can count";
}

}  // namespace
}  // namespace halvex

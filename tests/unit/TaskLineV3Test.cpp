// The version 3 line: cutting at "-*-*-" (with the four-character drop), the field readings with
// their defaults, and the mapping onto version 5.
#include <gtest/gtest.h>

#include "ConvertError.h"
#include "DateReading.h"
#include "TaskLineV3.h"

using namespace halvex;

namespace {

const std::string kSep(kV3FieldSeparator);

std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? kSep : "") + fields[i];
  return line;
}

// A full plain line; the fields can be changed by number (from 1).
std::vector<std::string> Fields() {
  return {"name",    "two",  "1/2/2005", "300",  "-1",   "TRUE",  "true",    "weekly",   "$10",
          "9:30 PM", "TRUE", "FALSE",    "true", "TRUE", "FALSE", "sixteen", "seventeen"};
}

void Parse(const std::string& text, TBackUp3& r) { ParseV3Line(text, r, LocaleValues{}, 2026); }

}  // namespace

TEST(TaskLineV3, AFullLine) {
  TBackUp3 r;
  Parse(Join(Fields()), r);
  EXPECT_EQ(r.Text1, "name");
  EXPECT_EQ(r.Text2, "two");
  EXPECT_EQ(r.Date3, OleDateOf(2005, 1, 2));
  EXPECT_EQ(r.Number4, 300);
  EXPECT_EQ(r.Number5, -1);
  EXPECT_TRUE(r.Flag6);
  EXPECT_TRUE(r.Flag7);
  EXPECT_EQ(r.ScheduleKind, 2);
  EXPECT_EQ(r.Number9, 16);
  EXPECT_DOUBLE_EQ(r.Time10, 21.5 / 24);
  EXPECT_TRUE(r.Flag11 && !r.Flag12 && r.Flag13 && r.Flag14 && !r.Flag15);
  EXPECT_EQ(r.Text16, "sixteen");
  EXPECT_EQ(r.Text17, "seventeen");
}

TEST(TaskLineV3, CuttingWithTooFewOrTooManySeparators) {
  const struct {
    const char* what;
    std::string text;
    std::string text1, text16, text17;
  } cases[] = {
      {"one separator: field 2 drops the last character", "a" + kSep + "b", "a", "", ""},
      {"15 separators, last piece of 8",
       Join({"1", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "ABCDEFGH"}), "1", "", "EFGH"},
      {"20 separators keep the extra ones in field 17",
       Join({"1", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "16", "a", "b", "c", "d", "e"}), "1", "16",
       "a" + kSep + "b" + kSep + "c" + kSep + "d" + kSep + "e"},
      {"no separator at all", std::string(70, 'x'), "", "", "xxxxxx"},
      {"an error text of the scrambler", "HalvexEncryptError*-*Incorrect password", "", "", ""},
  };
  for (const auto& c : cases) {
    TBackUp3 r;
    Parse(c.text, r);
    EXPECT_EQ(r.Text1, c.text1) << c.what;
    EXPECT_EQ(r.Text16, c.text16) << c.what;
    EXPECT_EQ(r.Text17, c.text17) << c.what;
  }
}

TEST(TaskLineV3, NumbersAndTimesWithTheirDefaults) {
  const struct {
    int field;
    const char* text;
    std::int16_t number4, number5;
    std::int32_t number9;
    double time10;
  } cases[] = {
      {4, "300", 300, -1, 16, 21.5 / 24},
      {4, "256", 256, -1, 16, 21.5 / 24},
      {4, "70000", 70000 - 65536, -1, 16, 21.5 / 24},
      {4, "x", 1, -1, 16, 21.5 / 24},
      {5, "7 ", 300, 1, 16, 21.5 / 24},
      {9, "12 ", 300, -1, 1140, 21.5 / 24},
      {9, "abc", 300, -1, 1140, 21.5 / 24},
      {9, "2147483648", 300, -1, 1140, 21.5 / 24},
      {9, "-5", 300, -1, -5, 21.5 / 24},
      {10, "24:00", 300, -1, 16, 0.875},
      {10, "13:00 PM", 300, -1, 16, 0.875},
      {10, "12 AM", 300, -1, 16, 0},
  };
  for (const auto& c : cases) {
    auto fields = Fields();
    fields[c.field - 1] = c.text;
    TBackUp3 r;
    Parse(Join(fields), r);
    EXPECT_EQ(r.Number4, c.number4) << "field " << c.field << " \"" << c.text << "\"";
    EXPECT_EQ(r.Number5, c.number5) << "field " << c.field << " \"" << c.text << "\"";
    EXPECT_EQ(r.Number9, c.number9) << "field " << c.field << " \"" << c.text << "\"";
    EXPECT_DOUBLE_EQ(r.Time10, c.time10) << "field " << c.field << " \"" << c.text << "\"";
  }
}

TEST(TaskLineV3, EmptyFieldsKeepTheDateTimeAndNumbersOfTheLineBefore) {
  TBackUp3 r;
  Parse(Join(Fields()), r);
  Parse(Join({"other", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}), r);
  EXPECT_EQ(r.Text1, "other");
  EXPECT_EQ(r.Text2, "");
  EXPECT_EQ(r.Date3, OleDateOf(2005, 1, 2));
  EXPECT_EQ(r.Number4, 300);
  EXPECT_EQ(r.Number5, -1);
  EXPECT_EQ(r.Number9, 16);
  EXPECT_DOUBLE_EQ(r.Time10, 21.5 / 24);
  EXPECT_FALSE(r.Flag6 || r.Flag7 || r.Flag11 || r.Flag13 || r.Flag14);
  EXPECT_EQ(r.ScheduleKind, 0);
  EXPECT_EQ(r.Text17, "");

  Parse("", r);  // an empty plain text changes nothing at all
  EXPECT_EQ(r.Text1, "other");
}

TEST(TaskLineV3, AnUnreadableDateRaisesTheTypeMismatch) {
  auto fields = Fields();
  fields[2] = "next tuesday";
  TBackUp3 r;
  try {
    Parse(Join(fields), r);
    ADD_FAILURE() << "expected ConvertError for the date \"next tuesday\"";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), kDateTypeMismatchError);
  }
}

TEST(TaskLineV3, MapsOntoVersion5) {
  TBackUp3 r;
  Parse(Join(Fields()), r);
  TBackUp5 v5;
  v5.Text16 = v5.Text17 = v5.Text23 = "left over";
  MapV3ToV5(r, v5);
  EXPECT_EQ(v5.Text1, "\"name\"");
  EXPECT_EQ(v5.Text2, "two");
  EXPECT_EQ(v5.Text3, "seventeen");
  EXPECT_EQ(v5.ScheduleKind, 2);
  EXPECT_FALSE(v5.Flag5) << "field 5 is the opposite of version 3 field 6 (TRUE)";
  EXPECT_TRUE(v5.Flag6) << "from field 13";
  EXPECT_FALSE(v5.Flag7) << "from field 12";
  EXPECT_TRUE(v5.Flag8) << "from field 11";
  EXPECT_TRUE(v5.Flag9) << "from field 14";
  EXPECT_TRUE(v5.Flag10) << "field 10 is the opposite of version 3 field 15 (FALSE)";
  EXPECT_EQ(v5.Text11, "sixteen");
  // The sum of two stored doubles, itself stored: an x87 build (i686) would otherwise compare
  // against the sum still held at extended precision.
  const double date = OleDateOf(2005, 1, 2), time = 21.5 / 24;
  const volatile double dateTime = date + time;
  EXPECT_EQ(v5.DateTime, dateTime);
  EXPECT_EQ(v5.Byte13, 255) << "field 5 (-1), low 8 bits";
  EXPECT_EQ(v5.Byte14, 44) << "field 4 (300), low 8 bits";
  EXPECT_EQ(v5.Number15, 16u);
  EXPECT_EQ(v5.Text16 + v5.Text17 + v5.Text23, "");
  EXPECT_EQ(v5.Number21, 21);

  auto fields = Fields();
  fields[8] = "-5";
  Parse(Join(fields), r);
  MapV3ToV5(r, v5);
  EXPECT_EQ(v5.Number15, 4294967291u);
}

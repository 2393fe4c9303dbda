// The version 4 line: field-by-field reading that stops at the first unreadable item and leaves
// the rest to the line before, and the mapping onto version 5.
#include <gtest/gtest.h>

#include "CommaText.h"
#include "TaskLineV4.h"

using namespace halvex;

namespace {

const char* const kFull =
    "C:\\Data,two,three,weekly,TRUE,true,FALSE,yes,True,FALSE,eleven,38353.5,300,$FF,-1,sixteen,seventeen";

// The members that the reading of fields 11 to 17 sets, as one comparable text.
std::string Tail(const TBackUp4& r) {
  return r.Text11 + "|" + std::to_string(r.DateTime) + "|" + std::to_string(r.Byte13) + "|" + std::to_string(r.Byte14) +
         "|" + std::to_string(r.Number15) + "|" + r.Text16 + "|" + r.Text17;
}

// Reads one line with buffers of its own.
void Parse(std::string_view line, TBackUp4& r, const LocaleValues& locale) {
  V4LineScratch scratch;
  ParseV4Line(line, r, locale, kSingleByteCodePage, scratch);
}

}  // namespace

TEST(TaskLineV4, AFullLineSetsEveryMember) {
  TBackUp4 r;
  Parse(kFull, r, LocaleValues{});
  EXPECT_EQ(r.Text1, "\"C:\\Data\"");
  EXPECT_EQ(r.Text2, "two");
  EXPECT_EQ(r.Text3, "three");
  EXPECT_EQ(r.ScheduleKind, 2);
  EXPECT_TRUE(r.Flag5);
  EXPECT_TRUE(r.Flag6);
  EXPECT_FALSE(r.Flag7);
  EXPECT_FALSE(r.Flag8) << "\"yes\" is not a true word";
  EXPECT_TRUE(r.Flag9);
  EXPECT_FALSE(r.Flag10);
  EXPECT_EQ(Tail(r), "eleven|38353.500000|44|255|-1|sixteen|seventeen");

  TBackUp4 longer;
  Parse(std::string(kFull) + ",18,19,20", longer, LocaleValues{});
  EXPECT_EQ(Tail(longer), Tail(r)) << "items after the 17th are ignored";
}

TEST(TaskLineV4, ReadingStopsAtTheFirstUnreadableFieldAndKeepsTheRest) {
  const LocaleValues dot;
  LocaleValues comma;
  comma.decimalSeparator = ',';
  const std::string before = "eleven|38353.500000|44|255|-1|sixteen|seventeen";
  const struct {
    const char* what;
    std::string line;
    const LocaleValues& locale;
    std::string tail;
  } cases[] = {
      {"ten items", "a,b,c,daily,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE", dot, before},
      {"comma date where '.' is the separator",
       "a,b,c,daily,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,new11,\"38353,5\",1,2,3,new16,new17", dot,
       "new11|38353.500000|44|255|-1|sixteen|seventeen"},
      {"dot date where ',' is the separator",
       "a,b,c,daily,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,new11,38353.5,1,2,3,new16,new17", comma,
       "new11|38353.500000|44|255|-1|sixteen|seventeen"},
      {"comma date where ',' is the separator",
       "a,b,c,daily,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE,new11,\"2,5\",1,2,3,new16,new17", comma,
       "new11|2.500000|1|2|3|new16|new17"},
      {"field 13 with a trailing blank", "a,b,c,daily,T,T,T,T,T,T,new11,\" 2.5 \",\"7 \",2,3,new16,new17", dot,
       "new11|2.500000|44|255|-1|sixteen|seventeen"},
      {"field 13 with a leading blank", "a,b,c,daily,T,T,T,T,T,T,new11,1e,\" 7\",256,$7FFFFFFF,new16,new17", dot,
       "new11|1.000000|7|0|2147483647|new16|new17"},
      {"field 15 out of range", "a,b,c,daily,T,T,T,T,T,T,new11,.,1,2,2147483648,new16,new17", dot,
       "new11|0.000000|1|2|-1|sixteen|seventeen"},
      {"field 14 as 7.0", "a,b,c,daily,T,T,T,T,T,T,new11,.,1,7.0,5,new16,new17", dot,
       "new11|0.000000|1|255|-1|sixteen|seventeen"},
  };
  for (const auto& c : cases) {
    TBackUp4 r;
    Parse(kFull, r, dot);
    Parse(c.line, r, c.locale);
    EXPECT_EQ(Tail(r), c.tail) << c.what;
    EXPECT_EQ(r.Text1, "\"a\"") << c.what;
    EXPECT_EQ(r.ScheduleKind, 1) << c.what;
  }
}

TEST(TaskLineV4, AnEmptyOrBlankLineChangesNothing) {
  for (const char* line : {"", "   "}) {
    TBackUp4 r;
    Parse(kFull, r, LocaleValues{});
    Parse(line, r, LocaleValues{});
    EXPECT_EQ(r.Text1, "\"C:\\Data\"") << "line \"" << line << "\"";
    EXPECT_EQ(Tail(r), "eleven|38353.500000|44|255|-1|sixteen|seventeen") << "line \"" << line << "\"";
  }
}

TEST(TaskLineV4, AShortFirstLineLeavesTheStartingValues) {
  TBackUp4 r;
  Parse("a,b,c,daily,TRUE,TRUE,TRUE,TRUE,TRUE,TRUE", r, LocaleValues{});
  EXPECT_EQ(Tail(r), "|0.000000|0|0|0||");
  EXPECT_TRUE(r.Flag10);
}

TEST(TaskLineV4, EmptyFieldOneAndKinds) {
  TBackUp4 r;
  Parse(",b,c,Manually", r, LocaleValues{});
  EXPECT_EQ(r.Text1, "\"\"");
  EXPECT_EQ(r.ScheduleKind, 0);
  EXPECT_EQ(V4KindFromWord("weekly"), 2);
  EXPECT_EQ(V4KindFromWord("daily "), 0);
  EXPECT_EQ(V4KindFromWord("MANUALLY"), 0);
}

TEST(TaskLineV4, MapsOntoVersion5) {
  TBackUp4 r;
  Parse(kFull, r, LocaleValues{});
  TBackUp5 v5;
  v5.Text20 = v5.Text22 = v5.Text23 = v5.Text24 = "left over";
  v5.Flag19 = v5.Flag25 = true;
  v5.Number26 = 9;
  v5.Float27 = 9;
  v5.Byte28 = 9;
  MapV4ToV5(r, v5);
  EXPECT_EQ(v5.Text1, "\"C:\\Data\"");
  EXPECT_EQ(v5.Text3, "three");
  EXPECT_EQ(v5.ScheduleKind, 2);
  EXPECT_TRUE(v5.Flag5 && v5.Flag6 && !v5.Flag7 && !v5.Flag8 && v5.Flag9 && !v5.Flag10);
  EXPECT_EQ(v5.Text11, "eleven");
  EXPECT_EQ(v5.DateTime, 38353.5);
  EXPECT_EQ(v5.Byte13, 44);
  EXPECT_EQ(v5.Byte14, 255);
  EXPECT_EQ(v5.Number15, 4294967295u);
  EXPECT_EQ(v5.Text16, "sixteen");
  EXPECT_EQ(v5.Text17, "seventeen");
  EXPECT_FALSE(v5.Flag19 || v5.Flag25);
  EXPECT_EQ(v5.Text20 + v5.Text22 + v5.Text23 + v5.Text24, "");
  EXPECT_EQ(v5.Number21, 21);
  EXPECT_EQ(v5.Number26, 0u);
  EXPECT_EQ(v5.Float27, 0.0);
  EXPECT_EQ(v5.Byte28, 0);
}

// The conversion run: records kept from line to line, version 3 lines unscrambled, and errors that
// name their line.
#include <gtest/gtest.h>

#include "CommaText.h"
#include "ConversionRun.h"
#include "ConvertError.h"
#include "DateReading.h"
#include "GuidText.h"
#include "TaskLines.h"

using namespace halvex;
using namespace halvex::test;

namespace {

std::vector<std::string> ItemsOf(const std::string& line) { return SplitCommaText(line); }

}  // namespace

TEST(ConversionRun, Version4LinesCarryOverWhatAShortLineLacks) {
  const std::vector<std::string> lines = {
      "C:\\Data,two,three,weekly,TRUE,true,FALSE,yes,True,FALSE,eleven,38353.5,300,$FF,-1,sixteen,seventeen",
      "D:\\Other,b,c,daily,FALSE,FALSE,FALSE,FALSE,FALSE,FALSE",
      "",
  };
  const auto out = ConvertListLines(ListVersion::kV4, ConversionSettings{{}, {}, 2026, {}}, lines);
  ASSERT_EQ(out.size(), 3u);
  const auto first = ItemsOf(out[0]);
  const auto second = ItemsOf(out[1]);
  const auto third = ItemsOf(out[2]);
  ASSERT_EQ(first.size(), 28u);
  ASSERT_EQ(second.size(), 28u);
  ASSERT_EQ(third.size(), 28u);
  EXPECT_EQ(second[0], "\"D:\\Other\"");
  EXPECT_EQ(second[3], "Daily");
  for (std::size_t field = 11; field <= 17; ++field)
    EXPECT_EQ(second[field - 1], first[field - 1]) << "field " << field << " comes from the line before";
  for (std::size_t field = 1; field <= 17; ++field)
    EXPECT_EQ(third[field - 1], second[field - 1]) << "an empty line repeats field " << field;
  // Each line written, a repeated one too, gets a new Id.
  for (const auto* items : {&first, &second, &third}) EXPECT_TRUE(IsGuidText((*items)[17])) << (*items)[17];
  EXPECT_NE(first[17], second[17]);
  EXPECT_NE(second[17], third[17]);
  EXPECT_EQ(lines[1], "D:\\Other,b,c,daily,FALSE,FALSE,FALSE,FALSE,FALSE,FALSE") << "the input is left alone";
}

TEST(ConversionRun, Version3LinesAreUnscrambledWithTheListKey) {
  const std::string good = V3Line({"Job", "two", "1/2/05", "300", "-1", "TRUE", "x", "daily", "$10", "21:30", "TRUE",
                                   "", "TRUE", "", "FALSE", "sixteen", "C:\\Source"});
  const auto out = ConvertListLines(ListVersion::kV3, ConversionSettings{{}, {}, 2026, {}}, {good, "not scrambled"});
  const auto items = ItemsOf(out[0]);
  ASSERT_EQ(items.size(), 28u) << out[0];
  EXPECT_EQ(items[0], "\"Job\"");
  EXPECT_EQ(items[2], "C:\\Source");
  EXPECT_EQ(items[3], "Daily");
  EXPECT_EQ(items[4], "FALSE");
  EXPECT_EQ(items[9], "TRUE");
  EXPECT_EQ(items[11], "38354.8958333333");
  EXPECT_EQ(items[12], "255");
  EXPECT_EQ(items[13], "44");
  EXPECT_EQ(items[14], "16");
  EXPECT_EQ(items[20], "21");

  // A line that does not unscramble reads as all fields empty and keeps the date, time, numbers.
  const auto failed = ItemsOf(out[1]);
  ASSERT_EQ(failed.size(), 28u) << out[1];
  EXPECT_EQ(failed[0], "\"\"");
  EXPECT_EQ(failed[2], "");
  EXPECT_EQ(failed[3], "Once");
  EXPECT_EQ(failed[4], "TRUE");
  EXPECT_EQ(failed[11], items[11]);
  EXPECT_EQ(failed[12], "255");
  EXPECT_EQ(failed[14], "16");
}

TEST(ConversionRun, AnUnreadableDateNamesItsLine) {
  const std::vector<std::string> lines = {V3Line({"a", "b", "1/1/2005", ""}), V3Line({"a", "b", "soon", ""})};
  auto expectSecondLine = [](const char* what, auto convert) {
    try {
      convert();
      ADD_FAILURE() << what << ": expected ConvertError at the second line";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), kDateTypeMismatchError) << what;
      ASSERT_TRUE(e.HasLine()) << what;
      EXPECT_EQ(e.LineIndex(), 1u) << what;
      EXPECT_EQ(e.LineNumber(), 2u) << what;
    }
  };
  ConversionRun run(ListVersion::kV3, ConversionSettings{{}, {}, 2026, {}});
  expectSecondLine("line by line", [&] {
    for (const std::string& line : lines) run.ConvertLine(line);
  });
  EXPECT_EQ(run.LinesDone(), 1u);
  expectSecondLine("the whole list", [&] {
    ConvertListLines(ListVersion::kV3, ConversionSettings{{}, {}, 2026, {}}, lines);
  });
}

TEST(ConversionRun, RefusesOtherVersions) {
  for (int version : {0, 5, 2})
    EXPECT_THROW(ConversionRun(static_cast<ListVersion>(version), ConversionSettings{{}, {}, 2026, {}}),
                 std::invalid_argument);
}

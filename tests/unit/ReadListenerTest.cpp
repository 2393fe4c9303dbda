// The reading events: one row per event with the smallest lines that cause it, each checked for
// exactly the events it must give, and for the same records as a run that no one listens to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ConversionRun.h"
#include "ReadListener.h"
#include "Scrambler.h"

using namespace halvex;

namespace {

// One event as a value that can be compared and printed. Field numbers count from 1, and 0 stands
// for the line as a whole, as in "repeated" and "not-unscrambled"; lineIndex counts from 0.
struct Heard {
  std::size_t lineIndex;
  std::string event;
  int field;
  std::string text;
  bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Heard;
// otherwise a failed comparison would not print in this form.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << "{line " << h.lineIndex << ", " << h.event << ", field " << h.field << ", \"" << h.text << "\"}";
}

class Recorder final : public ReadListener {
 public:
  void OnReadEvent(std::size_t lineIndex, ReadEvent event, int field, std::string_view text) override {
    // The text comes as a view, so it is copied here and the record does not depend on how long
    // the caller keeps the characters.
    heard.push_back({lineIndex, std::string(ReadEventName(event)), field, std::string(text)});
  }
  std::vector<Heard> heard;
};

// Every member that reading sets; the Id is new for every line and left out.
auto Members(const TBackUp5& r) {
  // The tuple holds copies and compares member by member. A member added to the record must be
  // added here too, or a difference in it goes unnoticed.
  return std::tuple(r.Text1, r.Text2, r.Text3, r.ScheduleKind, r.Flag5, r.Flag6, r.Flag7, r.Flag8, r.Flag9, r.Flag10,
                    r.Text11, r.DateTime, r.Byte13, r.Byte14, r.Number15, r.Text16, r.Text17, r.Flag19, r.Text20,
                    r.Number21, r.Text22, r.Text23, r.Text24, r.Flag25, r.Number26, r.Float27, r.Byte28);
}

// A plain version 3 line with every field readable, and `changed` fields replaced.
std::string V3Plain(const std::map<int, std::string>& changed = {}) {
  static const char* kFields[] = {"Job",   "C:\\Data", "1/2/2005", "3",       "4",         "TRUE",
                                  "FALSE", "daily",    "120",      "9:30 PM", "TRUE",      "false",
                                  "TRUE",  "FALSE",    "TRUE",     "*.doc",   "D:\\Target"};
  std::string plain;
  // Fields count from 1 and the table from 0. A separator goes before each field but the first, so
  // 17 fields have 16 separators, and a field replaced by an empty text still keeps its place. A
  // key outside 1 to 17 in `changed` has no effect.
  for (int field = 1; field <= 17; ++field) {
    if (field > 1) plain += kV3FieldSeparator;
    const auto it = changed.find(field);
    plain += it == changed.end() ? kFields[field - 1] : it->second;
  }
  return plain;
}
// The number is fixed, so a row's stored line is the same in every test run; Scramble would vary
// it.
std::string V3(const std::string& plain) { return ScrambleWithNumber(plain, kDefaultListKey, 4711); }

// The order differs from version 3: the folder comes before the name, the date and time are one
// number in field 12, and the whole numbers are fields 13 to 15.
const std::string kV4Good =
    "C:\\Data,Job,D:\\Target,weekly,TRUE,false,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note";

struct Row {
  const char* name;
  int version;
  std::vector<std::string> lines;  // as stored: version 3 lines scrambled
  // In the order they are told; an empty list means that the lines must give no event at all.
  std::vector<Heard> expected;
};

std::vector<Row> Rows() {
  return {
      {"clean lines tell nothing", 3, {V3(V3Plain()), V3(V3Plain({{1, "Other"}}))}, {}},
      {"clean version 4 lines tell nothing", 4, {kV4Good, kV4Good + ",extra,items"}, {}},
      {"a line that does not unscramble keeps the date, the time and the numbers",
       3,
       {V3(V3Plain()), "never scrambled"},
       {{1, "not-unscrambled", 0, std::string(kStringCorruptedError)},
        {1, "carried-over", 3, ""},
        {1, "carried-over", 4, ""},
        {1, "carried-over", 5, ""},
        {1, "carried-over", 9, ""},
        {1, "carried-over", 10, ""}}},
      {"an unreadable time becomes 21:00", 3, {V3(V3Plain({{10, "25:99"}}))}, {{0, "default", 10, "25:99"}}},
      {"unreadable whole numbers become 1 and 1140",
       3,
       {V3(V3Plain({{4, "x"}, {9, "12 "}}))},
       {{0, "default", 4, "x"}, {0, "default", 9, "12 "}}},
      {"an unknown schedule word becomes Once, a known one does not",
       3,
       {V3(V3Plain({{8, "Manually"}})), V3(V3Plain({{8, "once"}}))},
       {{0, "default", 8, "Manually"}}},
      {"a boolean word other than TRUE or FALSE becomes false",
       3,
       {V3(V3Plain({{6, "yes"}, {7, "False"}}))},
       {{0, "default", 6, "yes"}}},
      {"an empty number, date or time keeps the line before's",
       3,
       {V3(V3Plain()), V3(V3Plain({{3, ""}, {5, ""}}))},
       {{1, "carried-over", 3, ""}, {1, "carried-over", 5, ""}}},
      {"an empty plain line repeats the task before", 3, {V3(V3Plain()), V3("")}, {{1, "repeated", 0, ""}}},
      {"a CR, LF or NUL in a text is written as a blank",
       3,
       {V3(V3Plain({{1, "a\rb"}, {17, std::string("c\0d", 3)}}))},
       {{0, "blanked", 1, "a\rb"}, {0, "blanked", 17, std::string("c\0d", 3)}}},
      {"a repeated task writes its blanks again",
       3,
       {V3(V3Plain({{2, "a\nb"}})), V3(""), V3(V3Plain())},
       {{0, "blanked", 2, "a\nb"}, {1, "repeated", 0, ""}, {1, "blanked", 2, "a\nb"}}},
      {"a version 4 line stops at an unreadable number",
       4,
       {kV4Good, "C:\\Stop,Job,D:\\T,daily,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,7.0,4,120,keep,note"},
       {{1, "stopped-early", 13, "7.0"}}},
      {"a short version 4 line stops at its first missing field",
       4,
       {kV4Good, "C:\\Short,Job,D:\\T,daily,TRUE"},
       {{1, "stopped-early", 6, ""}}},
      {"a version 4 schedule or boolean word read as its default",
       4,
       {"C:\\Data,Job,D:\\T,Manually,TRUE,yes,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note"},
       {{0, "default", 4, "Manually"}, {0, "default", 6, "yes"}}},
      {"an empty or blank version 4 line repeats the task before",
       4,
       {kV4Good, "", "   "},
       {{1, "repeated", 0, ""}, {2, "repeated", 0, ""}}},
      {"a quoted version 4 item with a line break is written with a blank",
       4,
       {"\"C:\\a\nb\",Job,D:\\T,daily,TRUE,FALSE,TRUE,FALSE,TRUE,FALSE,*.doc,38353.5,3,4,120,keep,note"},
       {{0, "blanked", 1, "C:\\a\nb"}}},
  };
}

TEST(ReadListener, EachEventFromItsLines) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const ListVersion version = row.version == 3 ? ListVersion::kV3 : ListVersion::kV4;
    // Each row starts two new runs with equal settings, so nothing carries over from another row
    // and the listener is the only difference between them.
    ConversionRun heard(version, ConversionSettings{{}, {}, 2026, {}});
    ConversionRun unheard(version, ConversionSettings{{}, {}, 2026, {}});
    Recorder recorder;
    heard.SetListener(&recorder);
    // Declared outside the loop: a member that a line leaves unset still holds the value of the
    // line before, in both records alike.
    TBackUp5 withListener, without;
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      heard.ReadLine(row.lines[i], withListener);
      unheard.ReadLine(row.lines[i], without);
      // Compared after every line, so that the message names the line where the two runs part,
      // counted from 1.
      EXPECT_EQ(Members(withListener), Members(without)) << "listening changed line " << i + 1;
    }
    // The whole list is compared once the row is read, so an extra, missing or misplaced event
    // fails as well as a wrong one.
    EXPECT_EQ(recorder.heard, row.expected);
  }
}

}  // namespace

// Conversion runs end to end: a 4.x list converted twice from the list as loaded, a 3.x list
// converted over its own file, and keys taken from convert.ini beside the program.
#include <gtest/gtest.h>

#include "CommaText.h"
#include "ConvertApp.h"
#include "ConvertedList.h"
#include "Paths.h"
#include "TaskLines.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

// The idle look a finished run returns to, with the version still shown.
void ExpectIdleAfterRun(ConvertApp& app, const std::string& version) {
  EXPECT_EQ(app.Text("b_Go"), "&Go!");
  EXPECT_TRUE(app.Enabled("b_From")) << "b_From should be enabled again";
  EXPECT_TRUE(app.Enabled("b_Save")) << "b_Save should be enabled again";
  EXPECT_EQ(app.Text("l_To"), "To: ") << "a finished run forgets the destination";
  EXPECT_EQ(app.Text("l_Version"), version);
  EXPECT_EQ(SendMessageA(app.Control("ProgressBar"), 0x0408 /* PBM_GETPOS */, 0, 0), 0) << "progress bar position";
}

// Saved lines without fields 18 (a new GUID) and 23 (scrambled with a new random number), which
// differ from run to run by design.
std::vector<std::string> WithoutNewValues(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    auto items = SplitCommaText(line);
    if (items.size() == 28) {
      items.erase(items.begin() + 22);
      items.erase(items.begin() + 17);
    }
    out.push_back(JoinCommaText(items));
  }
  return out;
}

TEST(ConvertRun, ConvertsA4xListAndAgainFromTheListAsLoaded) {
  const std::string folder = FreshFolder("run 4x");
  const std::vector<std::string> names = {"Docs", "Mail", "Photos"};
  WriteList(In(folder, "tasks.lst"), {V4Line(names[0]), V4Line(names[1]), V4Line(names[2])});
  const std::string original = ReadFileBytes(In(folder, "tasks.lst"));
  ConvertApp app = ConvertApp::Launch(folder);

  app.ChooseList(In(folder, "tasks.lst"));
  app.ChooseDestination(In(folder, "first.lst"));
  app.Press("b_Go");
  const MessageBoxSeen done = app.AnswerBox();
  EXPECT_EQ(done.text, "File succesfully converted from 4.x");
  EXPECT_FALSE(done.hasIcon);
  ExpectIdleAfterRun(app, "Version: 4.x");

  const auto first = ReadList(In(folder, "first.lst"));
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(In(folder, "first.lst")), names), "");
  ASSERT_EQ(first.size(), 3u);
  const auto items = SplitCommaText(first[0]);
  EXPECT_EQ(items[1], "C:\\Data\\Docs") << "field 2 should come from the 4.x field 2";
  EXPECT_EQ(items[14], "4294967295") << "field 15 should be the 4.x -1 taken unsigned";
  EXPECT_EQ(ReadFileBytes(In(folder, "tasks.lst")), original) << "the source list should be untouched";

  // A second run starts again from the lines as loaded, not from the converted ones.
  app.ChooseDestination(In(folder, "second.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 4.x");
  const auto second = ReadList(In(folder, "second.lst"));
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(In(folder, "second.lst")), names), "");
  EXPECT_EQ(WithoutNewValues(second), WithoutNewValues(first)) << "a second run should write the same tasks again";
  app.Close();
}

TEST(ConvertRun, ConvertsA3xListOverItsOwnFile) {
  const std::string folder = FreshFolder("run 3x");
  const std::vector<std::string> names = {"Docs", "Mail"};
  const std::string list = In(folder, "old tasks.lst");
  WriteList(list, {V3Line(V3Fields(names[0])), V3Line(V3Fields(names[1], "1/2/2021"))});
  ConvertApp app = ConvertApp::Launch(folder);

  app.ChooseList(list);
  EXPECT_EQ(app.Text("l_Version"), "Version: 3.x");
  bool prompted = false;
  app.ChooseDestination(list, &prompted);
  EXPECT_TRUE(prompted) << "the save dialog should ask before an existing file is replaced";
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 3.x");
  ExpectIdleAfterRun(app, "Version: 3.x");

  const auto saved = ReadList(list);
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(list), names), "");
  ASSERT_EQ(saved.size(), 2u);
  const auto items = SplitCommaText(saved[0]);
  EXPECT_EQ(items[2], "notes") << "field 3 should come from the 3.x field 17";
  EXPECT_EQ(items[3], "Weekly") << "field 4 should be the schedule word of the 3.x \"WEEKLY\"";
  EXPECT_EQ(items[12], "4") << "field 13 should come from the 3.x field 5";
  EXPECT_EQ(items[13], "3") << "field 14 should come from the 3.x field 4";
  app.Close();
}

TEST(ConvertRun, TakesBothKeysFromConvertIniBesideTheProgram) {
  const std::string folder = FreshFolder("keys ini");
  // The list key holds a letter of the ANSI code page ("\xE4", a-umlaut in 1252), written in ANSI
  // text: it must reach the scrambler as that same byte.
  const std::string listKey = "Harbour G\xE4te 77";
  const std::string ini = "[Keys]\r\nListKey=" + listKey + "\r\nFieldKey=Field Key Of Our Own\r\n";
  WriteList(In(folder, "default key.lst"), {V3Line(V3Fields("Docs"))});
  WriteList(In(folder, "own key.lst"), {V3Line(V3Fields("Docs"), listKey)});
  ConvertApp app = ConvertApp::Launch(folder, ini);

  app.ChooseList(In(folder, "default key.lst"));
  EXPECT_EQ(app.Text("l_Version"), "Version: Unknown version") << "a list under the default key is not ours now";
  app.ChooseList(In(folder, "own key.lst"));
  EXPECT_EQ(app.Text("l_Version"), "Version: 3.x") << "a list under convert.ini's ListKey should read as 3.x";
  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 3.x");
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(In(folder, "out.lst")), {"Docs"}, "Field Key Of Our Own"), "")
      << "field 23 should be scrambled with convert.ini's FieldKey";
  app.Close();
}

}  // namespace
}  // namespace halvex::e2e

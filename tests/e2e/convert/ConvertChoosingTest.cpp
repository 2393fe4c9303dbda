// Choosing lists and destinations: the version shown for each kind of list, the refusals of Go in
// their order, the file dialogs cancelled and reopened, and a new list forgetting the destination.
#include <gtest/gtest.h>

#include <utility>

#include "ConvertApp.h"
#include "Paths.h"
#include "Scrambler.h"
#include "TaskLines.h"
#include "TextWidth.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

TEST(ConvertChoosing, ShowsEachListsVersionAndRefusesGoInOrder) {
  const std::string folder = FreshFolder("versions");
  ConvertApp app = ConvertApp::Launch(folder);

  // With no list, even a chosen destination does not get past the first check.
  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "Choose a list file to convert");

  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* version;
    const char* goMessage;
  };
  const std::vector<Case> cases = {
      {"v3.lst",
       {V3Line(V3Fields("Docs")), "not read: only the first line counts"},
       "Version: 3.x",
       "Choose a destination file name (Save as...)"},
      {"v4.lst", {V4Line("Docs"), ItemsLine(3)}, "Version: 4.x", "Choose a destination file name (Save as...)"},
      {"v5.lst", {ItemsLine(28)}, "Version: 5.x", "File is version 5. Nothing to do"},
      {"empty.lst", {}, "Version: 5.x", "File is version 5. Nothing to do"},
      {"16 items.lst", {ItemsLine(16)}, "Version: Unknown version", "Unknown file format. File cannot be converted"},
      {"18 items.lst", {ItemsLine(18)}, "Version: Unknown version", "Unknown file format. File cannot be converted"},
      {"blank line.lst", {""}, "Version: Unknown version", "Unknown file format. File cannot be converted"},
      // A line that unscrambles to empty text is not taken for version 3: its item count decides.
      {"scrambled empty.lst",
       {Scramble("", "Ferry Lane Tulip")},
       "Version: Unknown version",
       "Unknown file format. File cannot be converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteList(In(folder, c.file), c.lines);
    app.ChooseList(In(folder, c.file));
    EXPECT_EQ(app.Text("l_from"), "From: " + In(folder, c.file));
    EXPECT_EQ(app.Text("l_Version"), c.version);
    EXPECT_EQ(app.Text("l_To"), "To: ");
    app.Press("b_Go");
    const MessageBoxSeen box = app.AnswerBox();
    EXPECT_EQ(box.text, c.goMessage);
    EXPECT_FALSE(box.hasIcon) << "the program's own messages show no icon";
  }
  // Labels follow their text: the path runs on to the right.
  const RECT from = RectInParent(app.Control("l_from"));
  EXPECT_EQ(from.right - from.left, TextWidth(app.Text("l_from"))) << "l_from should be as wide as its text";
  app.Close();
}

TEST(ConvertChoosing, BothDialogsOfferListFilesOnlyAndCanBeResized) {
  ConvertApp app = ConvertApp::Launch(FreshFolder("dialog options"));
  for (const auto& [button, title] : {std::pair{"b_From", "Open"}, std::pair{"b_Save", "Save As"}}) {
    SCOPED_TRACE(button);
    HWND dialog = app.OpenFileDialog(button);
    EXPECT_EQ(TextOf(dialog), title) << "the dialog should keep the system's own title";
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) << "the dialog should be resizable";
    HWND types = GetDlgItem(dialog, 0x470);  // cmb1, the file-type box
    ASSERT_NE(types, nullptr) << "the dialog has no file-type box";
    EXPECT_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 1) << "the filter should have a single entry";
    EXPECT_EQ(TextOf(types), "List files (*.lst)");
    HWND readOnly = GetDlgItem(dialog, 0x410);  // chx1, the read-only box
    EXPECT_FALSE(readOnly && IsWindowVisible(readOnly)) << "the read-only box should be hidden";
    ASSERT_TRUE(CancelFileDialog(dialog));
  }
  app.Close();
}

TEST(ConvertChoosing, DialogsReopenWithTheLastNameAndCancellingChangesNothing) {
  const std::string folder = FreshFolder("dialogs");
  WriteList(In(folder, "tasks.lst"), {V4Line("Docs")});
  ConvertApp app = ConvertApp::Launch(folder);

  EXPECT_EQ(app.CancelDialogOf("b_From"), "") << "the open dialog should first open with no name";
  EXPECT_EQ(app.CancelDialogOf("b_Save"), "") << "the save dialog should first open with no name";
  EXPECT_EQ(app.Text("l_from"), "From: ");
  EXPECT_EQ(app.Text("l_To"), "To: ");

  app.ChooseList(In(folder, "tasks.lst"));
  app.ChooseDestination(In(folder, "out"));  // no extension typed: the dialog adds "lst"
  EXPECT_EQ(app.Text("l_To"), "To: " + In(folder, "out.lst"));

  EXPECT_EQ(app.CancelDialogOf("b_From"), "tasks.lst") << "the open dialog should reopen with the last list";
  EXPECT_EQ(app.CancelDialogOf("b_Save"), "out.lst") << "the save dialog should reopen with the last destination";
  EXPECT_TRUE(app.NoBoxWithin(300)) << "cancelling a dialog should show nothing";
  EXPECT_EQ(app.Text("l_from"), "From: " + In(folder, "tasks.lst"));
  EXPECT_EQ(app.Text("l_Version"), "Version: 4.x");
  EXPECT_EQ(app.Text("l_To"), "To: " + In(folder, "out.lst")) << "cancelling should keep the destination";

  // A list chosen after the destination needs a destination chosen after it.
  app.ChooseList(In(folder, "tasks.lst"));
  EXPECT_EQ(app.Text("l_To"), "To: ");
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "Choose a destination file name (Save as...)");
  EXPECT_FALSE(FileExists(In(folder, "out.lst"))) << "nothing should have been written";
  app.Close();
}

}  // namespace
}  // namespace halvex::e2e

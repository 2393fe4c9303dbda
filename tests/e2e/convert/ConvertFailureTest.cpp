// What goes wrong and how the window takes it: a list that cannot be opened, a 3.x date that
// cannot be read, a destination that cannot be written. Each shows the error box, loses nothing,
// and leaves a window that goes on working.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConvertApp.h"
#include "ConvertedList.h"
#include "FolderListing.h"
#include "Paths.h"
#include "TaskLines.h"
#include "win32/ScopedHandle.h"
#include "win32/SystemErrorText.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

// Files in a folder other than the ones named: what a failed save may have left behind.
std::vector<std::string> OtherFiles(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const std::string& name : test::FileNamesIn(folder))
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  return others;
}

TEST(ConvertFailure, AListThatCannotBeOpenedLeavesTheWindowAsItWas) {
  const std::string folder = FreshFolder("cannot open");
  WriteList(In(folder, "tasks.lst"), {V4Line("Docs")});
  ConvertApp app = ConvertApp::Launch(folder);
  app.ChooseList(In(folder, "tasks.lst"));

  app.ChooseList(In(folder, "missing.lst"));
  const MessageBoxSeen box = app.AnswerBox();
  EXPECT_EQ(box.text, "Cannot open file \"" + In(folder, "missing.lst") + "\". " +
                          win32::SystemErrorText(ERROR_FILE_NOT_FOUND) + ".");
  EXPECT_TRUE(box.hasIcon) << "the error box shows the stop icon";
  // The window still names the list it holds, so Go cannot convert one list under another's name.
  EXPECT_EQ(app.Text("l_from"), "From: " + In(folder, "tasks.lst"));
  EXPECT_EQ(app.Text("l_Version"), "Version: 4.x");

  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 4.x");
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(In(folder, "out.lst")), {"Docs"}), "");
  app.Close();
}

// A long file name is one unbroken word; the error box still wraps it within half the screen's
// width and stands in the centre of the screen.
TEST(ConvertFailure, TheErrorBoxWrapsALongFileNameWithinHalfTheScreen) {
  const std::string folder = FreshFolder("long name");
  const std::string missing = In(folder, std::string(200, 'n') + ".lst");
  ConvertApp app = ConvertApp::Launch(folder);
  app.ChooseList(missing);
  const auto box = WaitForMessageBox(app.ProcessId(), kPromptMs, app.Window());
  ASSERT_TRUE(box) << "expected the error box";
  EXPECT_EQ(box->caption, "Halvex Convert");
  EXPECT_EQ(box->text, "Cannot open file \"" + missing + "\". " + win32::SystemErrorText(ERROR_FILE_NOT_FOUND) + ".");

  RECT outer, text;
  GetWindowRect(box->window, &outer);
  GetWindowRect(GetDlgItem(box->window, 0xFFFF), &text);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  std::printf("error box with a %zu-character message: %ld x %ld at %ld,%ld on a %d x %d screen\n", box->text.size(),
              outer.right - outer.left, outer.bottom - outer.top, outer.left, outer.top, screenWidth, screenHeight);
  EXPECT_LE(outer.right - outer.left, screenWidth / 2) << "the box should be at most half the screen wide";
  EXPECT_LE(std::abs((outer.left + outer.right) / 2 - screenWidth / 2), 1) << "the box should be centred across";
  EXPECT_LE(std::abs((outer.top + outer.bottom) / 2 - screenHeight / 2), 1) << "the box should be centred down";
  EXPECT_TRUE(text.left >= outer.left && text.right <= outer.right && text.bottom <= outer.bottom)
      << "the message should lie inside the box";
  EXPECT_TRUE(AnswerMessageBox(*box));
  app.Close();
}

TEST(ConvertFailure, AnUnreadable3xDateSavesNothingAndTheWindowRecovers) {
  const std::string folder = FreshFolder("bad date");
  WriteList(In(folder, "bad.lst"), {V3Line(V3Fields("Docs")), V3Line(V3Fields("Mail", "not a date"))});
  WriteList(In(folder, "good.lst"), {V3Line(V3Fields("Docs"))});
  const std::string existing = "a file the failed run must not touch\r\n";
  WriteFileBytes(In(folder, "kept.lst"), existing);
  ConvertApp app = ConvertApp::Launch(folder);

  app.ChooseList(In(folder, "bad.lst"));
  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  MessageBoxSeen box = app.AnswerBox();
  EXPECT_EQ(box.text, "Could not convert variant of type (String) into type (Date)")
      << "\")\" sorts before \".\", so no full stop is added";
  EXPECT_TRUE(box.hasIcon) << "the error box shows the stop icon";
  EXPECT_FALSE(FileExists(In(folder, "out.lst"))) << "a failed run should save nothing";

  // Not stuck in the busy look: idle again, with the destination still chosen for a retry.
  EXPECT_EQ(app.Text("b_Go"), "&Go!");
  EXPECT_TRUE(app.Enabled("b_From"));
  EXPECT_TRUE(app.Enabled("b_Save"));
  EXPECT_EQ(app.Text("l_To"), "To: " + In(folder, "out.lst"));
  EXPECT_EQ(app.Text("l_Version"), "Version: 3.x");

  // The retry converts the list as loaded, so it meets the same line again.
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "Could not convert variant of type (String) into type (Date)");

  // Over an existing destination, the failure leaves that file as it was.
  app.ChooseDestination(In(folder, "kept.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "Could not convert variant of type (String) into type (Date)");
  EXPECT_EQ(ReadFileBytes(In(folder, "kept.lst")), existing);

  app.ChooseList(In(folder, "good.lst"));
  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 3.x");
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(In(folder, "out.lst")), {"Docs"}), "");
  EXPECT_EQ(OtherFiles(folder, {"bad.lst", "good.lst", "kept.lst", "out.lst"}), std::vector<std::string>{});
  app.Close();
}

TEST(ConvertFailure, ADestinationThatCannotBeWrittenStaysAsItWas) {
  const std::string folder = FreshFolder("cannot create");
  WriteList(In(folder, "tasks.lst"), {V4Line("Docs")});
  const std::string locked = In(folder, "locked.lst");
  const std::string before = "the user's good list\r\n";
  WriteFileBytes(locked, before);
  ConvertApp app = ConvertApp::Launch(folder);
  app.ChooseList(In(folder, "tasks.lst"));
  app.ChooseDestination(locked);

  {
    // Another program holds the destination open, as an editor or a backup run might.
    win32::FileHandle holder(
        CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder) << "could not hold " << locked << " open";
    app.Press("b_Go");
    const MessageBoxSeen box = app.AnswerBox();
    holder.Reset();
    EXPECT_EQ(box.text, "Cannot create file \"" + locked + "\". " + win32::SystemErrorText(ERROR_ACCESS_DENIED) + ".");
    EXPECT_TRUE(box.hasIcon) << "the error box shows the stop icon";
  }
  EXPECT_EQ(ReadFileBytes(locked), before) << "a failed save should leave the destination exactly as it was";
  EXPECT_EQ(OtherFiles(folder, {"tasks.lst", "locked.lst"}), std::vector<std::string>{})
      << "a failed save should leave no temporary file behind";
  EXPECT_EQ(app.Text("l_To"), "To: " + locked) << "the destination stays chosen for a retry";

  // Released, the same destination takes the converted list on the next Go.
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 4.x");
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(locked), {"Docs"}), "");

  // A read-only destination is refused the same way.
  SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string converted = ReadFileBytes(locked);
  app.ChooseDestination(locked);
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text,
            "Cannot create file \"" + locked + "\". " + win32::SystemErrorText(ERROR_ACCESS_DENIED) + ".");
  EXPECT_EQ(ReadFileBytes(locked), converted);
  SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
  app.Close();
}

}  // namespace
}  // namespace halvex::e2e

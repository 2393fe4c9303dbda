// Names a user can see but the ANSI code page cannot spell: the window loads, names and saves such
// lists, and its errors name them whole. (Paths over MAX_PATH are tested at the file seam, in
// FileIoTest: Wine's file dialog takes no name that long.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertApp.h"
#include "ConvertedList.h"
#include "FolderListing.h"
#include "Paths.h"
#include "TaskLines.h"
#include "win32/SystemErrorText.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

// Polish and Japanese: neither is in code page 1252, the one these tests run under.
const std::string kSourceName = "\u0141\u00f3d\u017a-\u65e5\u672c.lst";
const std::string kDestinationName = "Krak\u00f3w-\u6771\u4eac.lst";

TEST(ConvertNames, LoadsShowsAndSavesAListNamedOutsideTheAnsiCodePage) {
  const std::string folder = FreshFolder("names");
  const std::vector<std::string> names = {"Docs", "Mail"};
  const std::string source = In(folder, kSourceName), destination = In(folder, kDestinationName);
  WriteList(source, {V4Line(names[0]), V4Line(names[1])});
  const std::string original = ReadFileBytes(source);
  ConvertApp app = ConvertApp::Launch(folder);

  app.ChooseList(source);
  EXPECT_EQ(app.Text("l_from"), "From: " + source) << "the label should name the list whole";
  EXPECT_EQ(app.Text("l_Version"), "Version: 4.x");
  app.ChooseDestination(destination);
  EXPECT_EQ(app.Text("l_To"), "To: " + destination);
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 4.x");
  EXPECT_EQ(CheckConvertedList(ReadFileBytes(destination), names), "");
  EXPECT_EQ(ReadFileBytes(source), original) << "the source list should be untouched";
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{kDestinationName, kSourceName}))
      << "the list should be saved under the name chosen, and nothing else left";

  EXPECT_EQ(app.CancelDialogOf("b_Save"), kDestinationName) << "the save dialog should reopen with that name";

  const std::string missing = In(folder, "gone-" + kSourceName);
  app.ChooseList(missing);
  EXPECT_EQ(app.AnswerBox().text,
            "Cannot open file \"" + missing + "\". " + win32::SystemErrorText(ERROR_FILE_NOT_FOUND) + ".")
      << "the error should name the list whole";
  app.Close();
}

}  // namespace
}  // namespace halvex::e2e

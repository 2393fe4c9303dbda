// Transcripts of "/CLOSEALL": the interface is asked first, the engine after the interface's pause.
#include "OperationTest.h"

namespace halvex::testing {
namespace {

// Runs CloseAll once for each of the four mixes of interface and engine window being present, and
// compares everything the fake recorded with a transcript built from the same two flags. The flags
// decide which classes the fake will find, so a wrong order, a missing pause or a close posted to
// an absent window fails the test.
constexpr char kUi[] = "TMainHxUI5Form";
constexpr char kEngine[] = "Halvex Backup 5 Server Class Name";

struct Running {
  bool ui;
  bool engine;
};

class CloseAllTest : public OperationTest, public ::testing::WithParamInterface<Running> {};

TEST_P(CloseAllTest, PostsCloseToEachWindowFoundAndPausesEitherWay) {
  const Running r = GetParam();
  if (r.ui) fake.windowClasses.insert(kUi);
  if (r.engine) fake.windowClasses.insert(kEngine);
  form.CloseAll();
  std::vector<std::string> expected = {"Caption \"Finding and closing the UI\"", "ProcessMessages"};
  expected.push_back("FindWindowW(\"TMainHxUI5Form\", null) -> " + std::string(r.ui ? kUi : "null"));
  if (r.ui) expected.push_back("PostMessageW(window TMainHxUI5Form#1, WM_CLOSE, 0, 0)");
  // The pause stands outside the test of r.ui: the 8000 ms wait is expected even when no window
  // was found.
  expected.insert(expected.end(), {"Sleep 8000", "Caption \"Finding and closing the engine\"", "ProcessMessages"});
  expected.push_back("FindWindowW(\"Halvex Backup 5 Server Class Name\", null) -> " +
                     std::string(r.engine ? kEngine : "null"));
  // Still #1 after an interface window was found, because the fake numbers handles per window
  // class.
  if (r.engine) expected.push_back("PostMessageW(window Halvex Backup 5 Server Class Name#1, WM_CLOSE, 0, 0)");
  expected.insert(expected.end(), {"Sleep 8000", "Close window"});
  EXPECT_TRUE(SameTranscript(expected, fake.events));
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseAllTest,
                         ::testing::Values(Running{false, false}, Running{true, false}, Running{false, true},
                                           Running{true, true}),
                         [](const auto& info) {
                           // Test names must differ: {true, false} gives UiNoEngine.
                           return std::string(info.param.ui ? "Ui" : "NoUi") +
                                  (info.param.engine ? "Engine" : "NoEngine");
                         });

}  // namespace
}  // namespace halvex::testing

// StagesMatch on recorded runs made up here: a stage fails only when every length that what was
// seen allows misses the expected range, so an observer that looked late cannot fail it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SetupRun.h"

namespace halvex::e2e {
namespace {

TEST(StagesMatch, JudgesEachStageByEveryLengthThatWhatWasSeenAllows) {
  const long long late = 1000 + LateAllowanceMs();  // the default tolerance and the allowance
  const std::vector<StageExpected> expected = {{"Wait", 5000}, {"Installing service", 3000}};
  struct Case {
    const char* what;
    Moment waitBegan, installingBegan;
    std::optional<Moment> closed;
    const char* failure;  // a part of the message, or nullptr when the run matches
  };
  const std::vector<Case> cases = {
      {"exact", {0, 20}, {5000, 5020}, Moment{8000, 8020}, nullptr},
      // The window was first seen 1500 ms after the start: the first stage may still have begun at it.
      {"first text seen late", {0, 1500}, {5000, 5020}, Moment{8000, 8020}, nullptr},
      // A sampler held up for 2 s widens a change's Moment; both ends allow the stage's length.
      {"late sample", {0, 20}, {3980, 6000}, Moment{8000, 8020}, nullptr},
      {"certainly short", {0, 20}, {3000, 3020}, Moment{6000, 6020}, "stage 1 \"Wait\": expected 4000 to"},
      {"certainly long",
       {0, 20},
       {5000, 5020},
       Moment{5020 + 3000 + late + 1, 5020 + 3000 + late + 20},
       "stage 2 \"Installing service\": expected 2000 to"},
      {"longest just long enough", {0, 20}, {2000, 4000}, Moment{6999, 7000}, nullptr},
      {"still shown, not yet too long", {0, 20}, {5000, 5020}, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupRunResult run;
    run.stages = {{"Wait", c.waitBegan, c.installingBegan}, {"Installing service", c.installingBegan, c.closed}};
    run.stages[1].watchedUntilMs = c.installingBegan.latestMs + 3000;
    const ::testing::AssertionResult result = StagesMatch(expected, run);
    if (!c.failure) {
      EXPECT_TRUE(result);
    } else {
      ASSERT_FALSE(result);
      EXPECT_NE(std::string(result.message()).find(c.failure), std::string::npos) << result.message();
    }
  }
}

}  // namespace
}  // namespace halvex::e2e

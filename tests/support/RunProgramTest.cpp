// The child runner: a child that ends in time gives its exit code; one that overstays is killed at
// the deadline and reported, not waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "HostPath.h"
#include "RunProgram.h"

using namespace halvex::test;

TEST(RunProgram, KillsAndReportsAChildThatOverstays) {
  const std::string scratch = HostPath(SUPPORT_SCRATCH);
  std::filesystem::create_directories(scratch);
  const struct {
    const char* stay;  // seconds the child stays
    std::chrono::milliseconds timeout;
    bool timedOut;
    int exitCode;
  } cases[] = {
      {"0", std::chrono::milliseconds(120000), false, 7},
      // Far less than the 600 s the child would stay: the kill, not the child, ends the wait.
      {"600", std::chrono::milliseconds(2000), true, -1},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = RunProgram(HostPath(SLEEPER_EXE), {c.stay}, scratch, c.timeout);
    const auto waited = std::chrono::steady_clock::now() - start;
    SCOPED_TRACE(std::string("child staying ") + c.stay + " s, timeout " + std::to_string(c.timeout.count()) + " ms");
    EXPECT_EQ(result.timedOut, c.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err.find("had not finished") != std::string::npos, c.timedOut) << "err: " << result.err;
    // Half the longer child's stay: room for a slow start and kill on a loaded machine.
    EXPECT_LT(waited, std::chrono::seconds(300)) << "the runner waited for a child it should have killed";
  }
}

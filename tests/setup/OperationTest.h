// The fixture of the operation transcripts: svcsetup's form wired to the recording fake system.
#pragma once
#include <gtest/gtest.h>

#include "FakeSystem.h"
#include "ServiceForm.h"

namespace halvex::testing {

class OperationTest : public ::testing::Test {
 protected:
  static constexpr char kProgDir[] = "C:\\Halvex Setup\\";
  static constexpr char kEngineQuoted[] = "\"C:\\Halvex Setup\\hxengine.exe\"";

  OperationTest() { form.ProgDir = kProgDir; }

  // Every handle and block handed out must have been released exactly once.
  void TearDown() override {
    for (const auto& [handle, name] : fake.live) ADD_FAILURE() << name << " was handed out and never released";
    for (const auto& fault : fake.faults) ADD_FAILURE() << fault;
  }

  // No stage text may carry the password.
  void ExpectPasswordNotShown(const std::string& password) {
    if (password.empty()) return;
    for (const auto& event : fake.events)
      if (event.rfind("Caption", 0) == 0 && event.find(password) != std::string::npos)
        ADD_FAILURE() << "the password shows in the window: " << event;
  }

  FakeSystem fake;
  FakeSystem::Scope scope{fake};
  TServiceForm form{FakeWindowCalls(), FakeServiceCalls()};
};

}  // namespace halvex::testing

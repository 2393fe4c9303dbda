// The fixture of the lstconv end-to-end tests: a scratch folder per test, lstconv run as a child
// program in it (or its run called in this process), and the checks of the lists it converts.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertedList.h"
#include "FileBytes.h"
#include "FileIo.h"
#include "FolderListing.h"
#include "HostPath.h"
#include "LstconvRun.h"
#include "RunProgram.h"
#include "Settings.h"

namespace halvex::test {

using Items = std::vector<std::string>;

class Lstconv : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = HostPath(LSTCONV_SCRATCH) + "/" + test->name();
    // CTest entries that run the same tests at once in other locales work in folders of their own.
    if (const char* tag = std::getenv("HALVEX_SCRATCH_TAG")) dir_ += std::string("-") + tag;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/run");
  }

  ProgramResult Run(const std::vector<std::string>& args) {
    return RunProgram(HostPath(LSTCONV_EXE), args, dir_ + "/run");
  }
  // lstconv run in the folder "run", so that names relative to it are short and known.
  ProgramResult RunInRun(const std::vector<std::string>& args) {
    return RunProgram(HostPath(LSTCONV_EXE), args, dir_ + "/run", kChildTimeout, dir_ + "/run");
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Fixture(const std::string& name) { return HostPath(HALVEX_FIXTURES) + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) { WriteFileBytes(Path(name), bytes); }
  // The files in the scratch folder, to see that no temporary file stayed behind.
  std::set<std::string> Files() const {
    const auto names = FileNamesIn(dir_);
    return {names.begin(), names.end()};
  }

  std::string dir_;
};

// Standard output or error as RunProgram collects it: on Windows, where they are text streams,
// with the CR of each CR LF taken out.
inline std::string AsCollected(std::string text) {
#ifdef _WIN32
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
#endif
  return text;
}

// lstconv's run called in this process, `seam` told of each check that it makes of a source, its
// files saved through `calls`; what it wrote to standard output and standard error as RunProgram
// collects a child's.
inline ProgramResult RunInProcess(const std::vector<std::string>& args, SourceCheckSeam* seam,
                                  const FileCalls& calls = SystemFileCalls()) {
  std::vector<CommandArgument> arguments;
  for (const std::string& arg : args) arguments.push_back({arg});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ProgramResult r;
  r.exitCode = CheckStandardOutput(RunLstconv(arguments, seam, calls));
  r.err = AsCollected(::testing::internal::GetCapturedStderr());
  r.out = AsCollected(::testing::internal::GetCapturedStdout());
  return r;
}

// The child program that kills itself (LSTCONV_KILLED_EXE) ends at the check this names
// (SourceChanger.h); empty: at none.
inline void SetChangeSource(const std::string& value) {
#ifdef _WIN32
  _putenv_s("LSTCONV_CHANGE_SOURCE", value.c_str());
#else
  if (value.empty())
    unsetenv("LSTCONV_CHANGE_SOURCE");
  else
    setenv("LSTCONV_CHANGE_SOURCE", value.c_str(), 1);
#endif
}

// The items of every line of a converted list, checked as every converted list is.
inline std::vector<Items> ConvertedLines(const std::string& path, std::string_view fieldKey = kDefaultFieldKey) {
  ConvertedList list = ReadConvertedList(ReadWholeFile(path), fieldKey);
  EXPECT_EQ(list.faults, "") << path;
  return std::move(list.lines);
}

// Fields 1 to 17 of each expected line.
inline void ExpectFirst17(const std::vector<Items>& lines, const std::vector<Items>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t f = 0; f < 17; ++f)
      EXPECT_EQ(lines[i][f], expected[i][f]) << "line " << i + 1 << ", field " << f + 1;
}

}  // namespace halvex::test

// The converter's end-to-end test program: its first argument is the built convert.exe, which only
// the listing of the tests (CTest's test discovery) does without.
#include <gtest/gtest.h>

#include <cstdio>

#include "ConvertApp.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2 && !GTEST_FLAG_GET(list_tests)) {
    std::fprintf(stderr, "usage: convert_e2e [gtest options] PATH_OF_CONVERT_EXE\n");
    return 2;
  }
  if (argc >= 2) halvex::e2e::SetBuiltConvertExe(argv[1]);
  return RUN_ALL_TESTS();
}

// convert.exe in the user's regional settings: a 3.x list written under them, its time after the
// locale's own PM text, converts with the afternoon's hour. The convert_locale entries run it in the
// default locale, under a Greek user locale on a 1252 system, where the PM text is in code page
// 1253, and on a 932 system.
#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommaText.h"
#include "ConvertApp.h"
#include "Paths.h"
#include "TaskLines.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

// What a program of the user locale wrote: the texts GetLocaleInfoA and GetDateFormatA give.
std::string LocaleTextA(LCTYPE type) {
  char buffer[128];
  const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

std::string ShortDateA(WORD year, WORD month, WORD day) {
  SYSTEMTIME date{};
  date.wYear = year;
  date.wMonth = month;
  date.wDay = day;
  char buffer[64];
  const int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char byte[4];
    std::snprintf(byte, sizeof byte, hex.empty() ? "%02X" : " %02X", static_cast<unsigned char>(c));
    hex += byte;
  }
  return hex;
}

TEST(ConvertLocale, ReadsTheTimeAfterTheUserLocalesPmText) {
  const std::string pm = LocaleTextA(LOCALE_S2359);
  // The entry's locale, so that a machine without it fails here instead of passing in English.
  if (const char* expected = std::getenv("HALVEX_EXPECT_PM")) {
    ASSERT_EQ(Hex(pm), expected) << "PM text of user locale " << GetUserDefaultLCID() << " on code page " << GetACP()
                                 << "; is the entry's locale generated (install-deps)?";
  }
  ASSERT_FALSE(pm.empty());
  const std::string folder = FreshFolder("locale pm");
  std::vector<std::string> fields = V3Fields("Docs", ShortDateA(2020, 1, 1));
  fields[9] = "6:00 " + pm;
  WriteList(In(folder, "tasks.lst"), {V3Line(fields)});
  ConvertApp app = ConvertApp::Launch(folder);
  app.ChooseList(In(folder, "tasks.lst"));
  app.ChooseDestination(In(folder, "out.lst"));
  app.Press("b_Go");
  EXPECT_EQ(app.AnswerBox().text, "File succesfully converted from 3.x");
  const auto saved = ReadList(In(folder, "out.lst"));
  ASSERT_EQ(saved.size(), 1u);
  std::string dateTime = SplitCommaText(saved[0]).at(11);
  for (char& c : dateTime)
    if (c == ',') c = '.';
  const double value = std::strtod(dateTime.c_str(), nullptr);
  EXPECT_DOUBLE_EQ(value, 43831.75) << "1 January 2020 at 18:00, from \"6:00 " << Hex(pm) << "\" (field 12 \""
                                    << dateTime << "\")";
}

}  // namespace
}  // namespace halvex::e2e

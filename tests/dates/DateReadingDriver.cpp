// Reads each line of a corpus as a version 3 date (ReadDate, the whole chain) and writes what it
// made of it, so that the native and the Windows build can be compared line by line.
//   date_reading_driver CORPUS OUT [SHORT-DATE DATE-SEPARATOR TIME-SEPARATOR AM PM DECIMAL-SEPARATOR]
// Without the settings the system's are used (the portable build's defaults on Linux). OUT begins
// with a line of the settings read with, then one line a text: the text, a tab, and the value with
// every digit or "error: " and the message.
#include <cstdio>
#include <fstream>
#include <string>

#include "ConvertError.h"
#include "DateReading.h"
#include "LocaleSeam.h"

int main(int argc, char** argv) {
  using namespace halvex;
  if (argc != 3 && argc != 9) {
    std::fputs("usage: date_reading_driver CORPUS OUT [SHORT-DATE DATE-SEP TIME-SEP AM PM DECIMAL-SEP]\n", stderr);
    return 2;
  }
  LocaleValues locale = SystemLocaleValues();
  if (argc == 9) {
    locale.shortDateFormat = argv[3];
    locale.dateSeparator = argv[4][0];
    locale.timeSeparator = argv[5][0];
    locale.amDesignator = argv[6];
    locale.pmDesignator = argv[7];
    locale.decimalSeparator = argv[8][0];
  }
  std::ifstream corpus(argv[1], std::ios::binary);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!corpus || !out) {
    std::fprintf(stderr, "date_reading_driver: cannot open %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  const int year = CurrentYear();
  std::fprintf(out, "%s\t%c\t%c\t%s\t%s\t%c\t%d\n", locale.shortDateFormat.c_str(), locale.dateSeparator,
               locale.timeSeparator, locale.amDesignator.c_str(), locale.pmDesignator.c_str(), locale.decimalSeparator,
               year);
  std::string text;
  while (std::getline(corpus, text)) {
    std::fprintf(out, "%s\t", text.c_str());
    try {
      std::fprintf(out, "%.17g\n", ReadDate(text, locale, year));
    } catch (const ConvertError& e) {
      std::fprintf(out, "error: %s\n", e.what());
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

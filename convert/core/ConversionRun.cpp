// The conversion run: unscramble (version 3 only), read, map, write, line after line, with the
// two records kept from line to line.
#include "ConversionRun.h"

#include <stdexcept>
#include <utility>

#include "ConvertError.h"
#include "LocaleSeam.h"
#include "Scrambler.h"

namespace halvex {

ConversionRun::ConversionRun(ListVersion version, ConvertKeys keys, LocaleValues locale)
    : ConversionRun(version, std::move(keys), std::move(locale), CurrentYear()) {}

ConversionRun::ConversionRun(ListVersion version, ConvertKeys keys, LocaleValues locale, int currentYear)
    : version_(version), keys_(std::move(keys)), locale_(std::move(locale)), currentYear_(currentYear) {
  if (!IsConvertible(version_)) throw std::invalid_argument("A conversion run reads version 3 or 4 lists only");
}

void ConversionRun::ReadOne(std::string_view line, TBackUp5& record) {
  if (version_ == ListVersion::kV3) {
    // An error text from the scrambler goes on as the line's text, as the stored format expects.
    Unscramble(line, keys_.listKey, plain_);
    ParseV3Line(plain_, v3_, locale_, currentYear_);
    MapV3ToV5(v3_, record);
  } else {
    ParseV4Line(line, v4_, locale_, v4Scratch_);
    MapV4ToV5(v4_, record);
  }
}

void ConversionRun::ReadLine(std::string_view line, TBackUp5& record) {
  try {
    ReadOne(line, record);
  } catch (const ConvertError& e) {
    throw ConvertError(e.what(), linesDone_);
  }
  ++linesDone_;
}

void ConversionRun::AppendRecord(const TBackUp5& record, std::string& text) const {
  AppendV5Line(record, keys_.fieldKey, locale_.decimalSeparator, text);
}

void ConversionRun::AppendConvertedLine(std::string_view line, std::string& text) {
  ReadLine(line, v5_);
  AppendRecord(v5_, text);
}

void ConversionRun::ConvertLine(std::string_view line, std::string& v5Line) {
  v5Line.clear();
  AppendConvertedLine(line, v5Line);
}

std::string ConversionRun::ConvertLine(std::string_view line) {
  std::string v5Line;
  ConvertLine(line, v5Line);
  return v5Line;
}

std::vector<std::string> ConversionRun::ConvertLines(const std::vector<std::string>& lines) {
  std::vector<std::string> converted;
  converted.reserve(lines.size());
  const std::size_t first = linesDone_;
  for (const std::string& line : lines) {
    try {
      converted.push_back(ConvertLine(line));
    } catch (const ConvertError& e) {
      // The index within `lines`, whatever this run converted before.
      throw ConvertError(e.what(), e.LineIndex() - first);
    }
  }
  return converted;
}

}  // namespace halvex

// The conversion run: unscramble (version 3 only), read, map, write, line after line, with the
// two records kept from line to line.
#include "ConversionRun.h"

#include <stdexcept>
#include <utility>

#include "ByteScan.h"
#include "ConvertError.h"
#include "GuidText.h"
#include "Scrambler.h"

namespace halvex {

ConversionRun::ConversionRun(ListVersion version, ConversionSettings settings)
    : version_(version), settings_(std::move(settings)) {
  if (!IsConvertible(version_)) throw std::invalid_argument("A conversion run reads version 3 or 4 lists only");
}

void ConversionRun::ReadOne(std::string_view line, TBackUp5& record) {
  const LineReporter report{listener_, linesDone_};
  if (version_ == ListVersion::kV3) {
    // An error text from the scrambler goes on as the line's text, as the stored format expects.
    Unscramble(line, settings_.keys.listKey, plain_);
    if (report && IsUnscrambleError(plain_)) report(ReadEvent::kNotUnscrambled, 0, plain_);
    ParseV3Line(plain_, v3_, settings_.locale, settings_.currentYear, report);
    MapV3ToV5(v3_, record);
  } else {
    ParseV4Line(line, v4_, settings_.locale, settings_.listCodePage, v4Scratch_, report);
    MapV4ToV5(v4_, record);
  }
  if (report) ReportBlankedTexts(version_ == ListVersion::kV3 ? std::string_view(plain_) : line, report);
}

// The version 5 writer puts a blank for every CR, LF and NUL in a text; the texts are named by
// the fields of the line they came from. A text holds one only when the line read did, or when
// the record kept it from a line before, so most lines cost one scan of the line.
void ConversionRun::ReportBlankedTexts(std::string_view source, const LineReporter& report) {
  if (!textsHaveLineEnds_ && FindLineEnd(source, 0) == source.size()) return;
  textsHaveLineEnds_ = false;
  auto check = [&](int field, std::string_view text) {
    if (FindLineEnd(text, 0) == text.size()) return;
    textsHaveLineEnds_ = true;
    report(ReadEvent::kBlanked, field, text);
  };
  if (version_ == ListVersion::kV3) {
    check(1, v3_.Text1);
    check(2, v3_.Text2);
    check(16, v3_.Text16);
    check(17, v3_.Text17);
  } else {
    // Without the quotes that reading added (none yet before any line set field 1).
    const std::string_view text1 = v4_.Text1;
    check(1, text1.size() >= 2 ? text1.substr(1, text1.size() - 2) : text1);
    check(2, v4_.Text2);
    check(3, v4_.Text3);
    check(11, v4_.Text11);
    check(16, v4_.Text16);
    check(17, v4_.Text17);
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

void ConversionRun::AppendRecord(TBackUp5& record, std::string& text) const {
  AssignNewGuidText(record.Id);
  AppendV5Line(record, settings_.keys.fieldKey, settings_.locale.decimalSeparator, settings_.listCodePage, text);
}

std::string ConversionRun::ConvertLine(std::string_view line) {
  ReadLine(line, v5_);
  std::string v5Line;
  try {
    AppendRecord(v5_, v5Line);
  } catch (const ConvertError& e) {
    throw ConvertError(e.what(), linesDone_ - 1);
  }
  return v5Line;
}

std::vector<std::string> ConvertListLines(ListVersion version, const ConversionSettings& settings,
                                          const std::vector<std::string>& lines) {
  // A run of its own counts its lines from the list's first, so its errors name the list's lines.
  ConversionRun run(version, settings);
  std::vector<std::string> converted;
  converted.reserve(lines.size());
  for (const std::string& line : lines) converted.push_back(run.ConvertLine(line));
  return converted;
}

}  // namespace halvex

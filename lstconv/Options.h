// The command line of lstconv, parsed into what to do and with which keys and regional values.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "Settings.h"

namespace halvex {

enum class LstconvMode { kConvertOne, kConvertMany, kDetect, kHelp, kVersion };

struct LstconvOptions {
  LstconvMode mode = LstconvMode::kConvertOne;
  ConversionSettings settings;             // the defaults given, with the key and locale options applied
  std::string outDir;                      // kConvertMany
  std::vector<std::string> files;          // SOURCE DEST, or the files to convert or detect
  std::vector<std::size_t> fileArguments;  // where each of files stood among the arguments
  std::string report;                      // --report FILE: every reading event as CSV ("-": stderr)
  bool strict = false;                     // --strict: a list with any reading event is not converted
  bool quiet = false;                      // --quiet: no summary of reading events
};

// Thrown for a command line that makes no sense; its message says why (exit code 2), in the shape
// of every message (Messages.h): "SUBJECT: message" about one option or file, or the message alone
// about the whole line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
  UsageError(std::string_view subject, std::string_view message)
      : std::runtime_error(std::string(subject) + ": " + std::string(message)) {}
};

// Parses the arguments after the program name. `defaults` holds what the key and locale options
// override (the user's regional settings on Windows) and the year.
LstconvOptions ParseLstconvOptions(const std::vector<std::string>& args, const ConversionSettings& defaults);

// The text of --help, made from the table of options.
std::string LstconvHelpText();

}  // namespace halvex

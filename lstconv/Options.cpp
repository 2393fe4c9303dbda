// lstconv's command line: options anywhere before "--", each value either the next argument or
// after "=".
#include "Options.h"

#include <string_view>

namespace halvex {
namespace {

char SingleCharacter(std::string_view option, const std::string& value) {
  if (value.size() != 1) throw UsageError(std::string(option) + " takes exactly one character, not \"" + value + "\"");
  return value[0];
}

// A separator must stand apart from what it separates: ASCII punctuation. A digit, letter, blank or
// line break would be read as part of a number, an hour or an am/pm text (the decimal separator
// "x" would make every number unreadable and zero their fields), and a sign would be read as one
// beside a number; only dates and times may use "-", which their numbers never carry.
char Separator(std::string_view option, const std::string& value, bool minusAllowed) {
  const char c = SingleCharacter(option, value);
  const bool punctuation =
      (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
  if (!punctuation || c == '+' || (c == '-' && !minusAllowed))
    throw UsageError(std::string(option) + " must be a punctuation character other than a sign, not \"" + value + "\"");
  return c;
}

std::string NonEmptyKey(std::string_view option, const std::string& value) {
  // An empty list key reads no version 3 line; an empty field key writes an error text into
  // field 23. Neither is ever what an admin wants.
  if (value.empty()) throw UsageError(std::string(option) + " must not be empty");
  return value;
}

LstconvOptions OnlyMode(LstconvMode mode) {
  LstconvOptions options;
  options.mode = mode;
  return options;
}

}  // namespace

LstconvOptions ParseLstconvOptions(const std::vector<std::string>& args, const ConversionSettings& defaults) {
  LstconvOptions options;
  options.settings = defaults;
  bool detect = false, outDir = false, optionsEnded = false, version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (!optionsEnded && arg.size() > 1 && arg[0] == '-' && arg != "-h")
        throw UsageError("unknown option \"" + arg + "\"");
      if (!optionsEnded && arg == "-h") return OnlyMode(LstconvMode::kHelp);
      if (arg.empty()) throw UsageError("a file name must not be empty");
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if ((name == "--help" || name == "--version" || name == "--detect") && equals != std::string::npos)
      throw UsageError(name + " takes no value");
    if (name == "--help") return OnlyMode(LstconvMode::kHelp);
    if (name == "--version") {
      version = true;
      continue;
    }
    if (name == "--detect") {
      detect = true;
      continue;
    }
    if (name == "--strict") {
      options.strict = true;
      continue;
    }
    if (name == "--quiet") {
      options.quiet = true;
      continue;
    }
    auto value = [&]() -> std::string {
      if (equals != std::string::npos) return arg.substr(equals + 1);
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    if (name == "--out-dir") {
      options.outDir = value();
      outDir = true;
    } else if (name == "--report") {
      options.report = value();
      if (options.report.empty()) throw UsageError("--report needs a file, or - for standard error");
    } else if (name == "--list-key") {
      options.settings.keys.listKey = NonEmptyKey(name, value());
    } else if (name == "--field-key") {
      options.settings.keys.fieldKey = NonEmptyKey(name, value());
    } else if (name == "--decimal-separator") {
      options.settings.locale.decimalSeparator = Separator(name, value(), false);
    } else if (name == "--date-separator") {
      options.settings.locale.dateSeparator = Separator(name, value(), true);
    } else if (name == "--time-separator") {
      options.settings.locale.timeSeparator = Separator(name, value(), true);
    } else if (name == "--short-date") {
      options.settings.locale.shortDateFormat = value();
    } else if (name == "--am") {
      options.settings.locale.amDesignator = value();
    } else if (name == "--pm") {
      options.settings.locale.pmDesignator = value();
    } else {
      throw UsageError("unknown option \"" + name + "\"");
    }
  }

  // "--version 5 a.lst b.lst" is someone asking for a version, not for what --version does.
  if (version && (detect || outDir || !options.files.empty())) throw UsageError("--version takes no files");
  if (version) return OnlyMode(LstconvMode::kVersion);
  if (detect && outDir) throw UsageError("--detect and --out-dir cannot be combined");
  if (detect) {
    options.mode = LstconvMode::kDetect;
    if (options.files.empty()) throw UsageError("--detect needs at least one file");
  } else if (outDir) {
    options.mode = LstconvMode::kConvertMany;
    if (options.outDir.empty()) throw UsageError("--out-dir needs a folder");
    if (options.files.empty()) throw UsageError("--out-dir needs at least one file to convert");
  } else {
    options.mode = LstconvMode::kConvertOne;
    if (options.files.size() != 2) throw UsageError("expected SOURCE and DEST");
  }
  return options;
}

const char* LstconvHelpText() {
  return "Usage: lstconv [OPTION]... SOURCE DEST\n"
         "   or: lstconv [OPTION]... --out-dir DIR FILE...\n"
         "   or: lstconv --detect FILE...\n"
         "Converts Halvex Backup task lists of version 3.x or 4.x into version 5.x.\n"
         "\n"
         "  --out-dir DIR            convert each FILE into DIR, keeping its name\n"
         "  --detect                 print \"FILE: 3.x\" (or 4.x, 5.x, unknown) for each FILE\n"
         "  --list-key TEXT          the password of version 3 lists\n"
         "  --field-key TEXT         the key of version 5 field 23\n"
         "  --decimal-separator C    regional settings used to read and write numbers,\n"
         "  --date-separator C         dates and times (defaults: the user's settings on\n"
         "  --time-separator C         Windows; elsewhere \".\", \"/\", \":\", \"m/d/yy\",\n"
         "  --short-date FORMAT        \"am\" and \"pm\")\n"
         "  --am TEXT\n"
         "  --pm TEXT\n"
         "  --report FILE            write every damaged or guessed field as CSV to FILE\n"
         "                           (- for standard error)\n"
         "  --strict                 convert nothing from a list that has anything to report\n"
         "  --quiet                  no summary of what a report would hold\n"
         "  --help                   show this text\n"
         "  --version                show the version\n"
         "\n"
         "A destination is replaced only when its whole list is written. DEST \"-\", a\n"
         "character device or a FIFO is written straight into.\n"
         "Exit status: 0 all converted, 1 a file failed, 2 usage, 3 nothing to convert.\n";
}

}  // namespace halvex

// lstconv's command line as one table: each option's name, its value, the limits on its use, what
// it sets and its line in --help. The parser and the help text both read the table, so an option
// cannot be accepted without being shown, nor shown with a value it does not take.
#include "Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "CodePageTable.h"
#include "ExitStatus.h"
#include "LocaleSeam.h"
#include "LocaleValues.h"
#include "LstconvPlatform.h"

namespace halvex {
namespace {

// What the options have said so far.
struct ParseState {
  LstconvOptions options;
  bool help = false;
  bool version = false;
  bool detect = false;
  bool outDir = false;
  bool markers = false;
  // The list texts given (keys, markers, the short date) as typed, with their options: they become
  // the list's bytes once the whole line is read, since --code-page may come after them. The
  // option's name is kept whole: the argument it was read from may be gone by then.
  std::vector<std::pair<std::string, std::string*>> listTexts;
};

// Limits on an option's use (bits).
enum OptionLimit : unsigned {
  kAnyUse = 0,
  // A second one is refused: it would silently take the place of the first (a second target
  // folder, a second report).
  kOnce = 1,
  // Only for a conversion: --detect converts nothing, so it would do nothing there.
  kNotWithDetect = 2,
};

// What an option does with its name (for messages) and its value (empty for one that takes none).
using Name = std::string_view;
using Value = const std::string&;
using Apply = void (*)(ParseState& state, Name name, Value value);

struct OptionRow {
  std::string_view name;   // with its "--"
  std::string_view value;  // its value as --help names it ("DIR"); empty for one that takes none
  unsigned limits;         // OptionLimit bits
  Apply apply;
  std::string_view help;  // its text in --help; a "\n" goes on below, in the same column
  // The regional value it sets when not given, from the values the readers start with; none for
  // an option without one.
  std::string (*byDefault)(const LocaleValues&) = nullptr;
};

char SingleCharacter(std::string_view option, const std::string& value) {
  if (value.size() != 1) throw UsageError(option, "takes exactly one character, not \"" + value + "\"");
  return value[0];
}

// A separator must stand apart from what it separates: ASCII punctuation. A digit, letter, blank or
// line break would be read as part of a number, an hour or an am/pm text (the decimal separator
// "x" would make every number unreadable and zero their fields), and a sign would be read as one
// beside a number; only dates and times may use "-", which their numbers never carry.
// Being ASCII, a separator is the same byte in every code page a list may be in.
char Separator(std::string_view option, const std::string& value, bool minusAllowed) {
  // A character outside ASCII is several bytes as typed, and refused for what it is.
  const char c =
      !value.empty() && static_cast<unsigned char>(value[0]) >= 0x80 ? '\x80' : SingleCharacter(option, value);
  const bool punctuation =
      (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
  if (!punctuation || c == '+' || (c == '-' && !minusAllowed))
    throw UsageError(option, "must be a punctuation character other than a sign, not \"" + value + "\"");
  return c;
}

std::string NonEmptyKey(std::string_view option, const std::string& value) {
  // An empty list key reads no version 3 line; an empty field key writes an error text into
  // field 23. Neither is ever what an admin wants.
  if (value.empty()) throw UsageError(option, "must not be empty");
  return value;
}

// The order of a date is read from its format's letters: without a day, a month and a year (d, m,
// and y or e, in either case) the dates would silently be read in the default order.
std::string ShortDate(std::string_view option, const std::string& value) {
  auto holds = [&](std::string_view letters) { return value.find_first_of(letters) != std::string::npos; };
  if (!holds("dD") || !holds("mM") || !holds("yYeE"))
    throw UsageError(option, "must hold a day, a month and a year (d, m and y), not \"" + value + "\"");
  return value;
}

LocaleValues& Locale(ParseState& state) { return state.options.settings.locale; }

// Sets a list text to what was typed, to be made the list's bytes at the end (ListTexts).
void SetListText(ParseState& state, Name option, std::string& target, const std::string& typed) {
  target = typed;
  const bool known = std::any_of(state.listTexts.begin(), state.listTexts.end(),
                                 [&](const auto& entry) { return entry.second == &target; });
  if (!known) state.listTexts.emplace_back(std::string(option), &target);
}

unsigned CodePageNumber(Name option, const std::string& value) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || value.empty())
    throw UsageError(option, "takes the number of a code page (1252, 932, ...), not \"" + value + "\"");
  if (!FindListCodePage(number))
    throw UsageError(option, "task lists are written in code pages " + ListCodePagesNamed() + ", not in " + value);
  return number;
}

bool Typed(const ParseState& state, std::string_view option) {
  return std::any_of(state.listTexts.begin(), state.listTexts.end(),
                     [&](const auto& entry) { return entry.first == option; });
}

// A time's marker says whether it is before or after noon: texts that compare the same would read
// 9:30 PM as 09:30, so they are refused. "AM" and "PM" always mark the two halves, besides the
// texts given; a clash between two regional texts is no one's typing, and is left to the region.
struct Marker {
  std::string_view bytes;  // in the list's code page
  std::string typed;       // as typed; empty for a text not typed
  std::string named;       // how a message names it when it is the other one
};

void RefuseMarkersThatClash(const Marker (&before)[2], const Marker (&after)[2], const CodePage& page) {
  for (const Marker& am : before)
    for (const Marker& pm : after) {
      if ((am.typed.empty() && pm.typed.empty()) || am.bytes.empty() || pm.bytes.empty() ||
          !SameTextIgnoringCase(am.bytes, pm.bytes, page))
        continue;
      const bool amTyped = !am.typed.empty();
      throw UsageError(amTyped ? "--am" : "--pm",
                       "\"" + (amTyped ? am.typed : pm.typed) + "\" cannot be told from " + (amTyped ? pm : am).named);
    }
}

// The list texts given, as the list's bytes in its code page: every comparison with a list and
// every field written into one takes the same bytes as a Windows program of that code page.
void ListTexts(ParseState& state) {
  ConversionSettings& settings = state.options.settings;
  LocaleValues& locale = settings.locale;
  const bool amTyped = Typed(state, "--am"), pmTyped = Typed(state, "--pm");
  const std::string typedAm = amTyped ? locale.amDesignator : "", typedPm = pmTyped ? locale.pmDesignator : "";
  std::string regionalAm, regionalPm;  // the region's texts, as UTF-8 as a typed text is
  if (state.markers) {
    // The marker not given is the region's, in the region's code page: it is made the list's too,
    // so that both are compared with a list's bytes in the list's code page. One that the list's
    // code page cannot hold can stand in no list: it is left out.
    if (!amTyped) {
      regionalAm = ListTextShown(locale.amDesignator, locale.codePage.number);
      locale.amDesignator = ListTextTyped(regionalAm, settings.listCodePage.number).bytes;
    }
    if (!pmTyped) {
      regionalPm = ListTextShown(locale.pmDesignator, locale.codePage.number);
      locale.pmDesignator = ListTextTyped(regionalPm, settings.listCodePage.number).bytes;
    }
  }
  for (const auto& [option, target] : state.listTexts) {
    const TypedListText text = ListTextTyped(*target, settings.listCodePage.number);
    if (text.needsCodePage)
      throw UsageError(
          option,
          text.refusal + "; give --code-page with the lists' code page (1252, say) to say which bytes it becomes");
    if (!text.refusal.empty()) throw UsageError(option, text.refusal);
    *target = text.bytes;
  }
  // Markers typed are in the list's code page, and are compared with its bytes in it.
  if (state.markers) {
    settings.locale.codePage = settings.listCodePage;
    const Marker before[2] = {
        {locale.amDesignator, typedAm,
         amTyped ? "--am \"" + typedAm + "\"" : "the regional am text \"" + regionalAm + "\"; give --am too"},
        {"AM", "", "\"AM\", which always marks a time before noon"}};
    const Marker after[2] = {
        {locale.pmDesignator, typedPm,
         pmTyped ? "--pm \"" + typedPm + "\"" : "the regional pm text \"" + regionalPm + "\"; give --pm too"},
        {"PM", "", "\"PM\", which always marks a time from noon"}};
    RefuseMarkersThatClash(before, after, locale.codePage);
  }
}

// In the order of --help.
constexpr OptionRow kOptions[] = {
    {"--out-dir", "DIR", kOnce | kNotWithDetect,
     [](ParseState& s, Name, Value v) {
       s.options.outDir = v;
       s.outDir = true;
     },
     "convert each FILE into DIR, keeping its name"},
    {"--detect", "", kAnyUse, [](ParseState& s, Name, Value) { s.detect = true; },
     "print \"FILE: 3.x\" (4.x, 5.x or unknown) for each FILE"},
    {"--list-key", "TEXT", kAnyUse,
     [](ParseState& s, Name n, Value v) { SetListText(s, n, s.options.settings.keys.listKey, NonEmptyKey(n, v)); },
     "the password of version 3 lists"},
    {"--field-key", "TEXT", kAnyUse,
     [](ParseState& s, Name n, Value v) { SetListText(s, n, s.options.settings.keys.fieldKey, NonEmptyKey(n, v)); },
     "the key of version 5 field 23"},
    {"--decimal-separator", "C", kAnyUse,
     [](ParseState& s, Name n, Value v) { Locale(s).decimalSeparator = Separator(n, v, false); },
     "the decimal separator of numbers", [](const LocaleValues& l) { return std::string(1, l.decimalSeparator); }},
    {"--date-separator", "C", kAnyUse,
     [](ParseState& s, Name n, Value v) { Locale(s).dateSeparator = Separator(n, v, true); }, "the separator in dates",
     [](const LocaleValues& l) { return std::string(1, l.dateSeparator); }},
    {"--time-separator", "C", kAnyUse,
     [](ParseState& s, Name n, Value v) { Locale(s).timeSeparator = Separator(n, v, true); }, "the separator in times",
     [](const LocaleValues& l) { return std::string(1, l.timeSeparator); }},
    {"--short-date", "FORMAT", kAnyUse,
     [](ParseState& s, Name n, Value v) { SetListText(s, n, Locale(s).shortDateFormat, ShortDate(n, v)); },
     "the short date format", [](const LocaleValues& l) { return l.shortDateFormat; }},
    {"--am", "TEXT", kAnyUse,
     [](ParseState& s, Name n, Value v) {
       SetListText(s, n, Locale(s).amDesignator, v);
       s.markers = true;
     },
     "the text after a time before noon", [](const LocaleValues& l) { return l.amDesignator; }},
    {"--pm", "TEXT", kAnyUse,
     [](ParseState& s, Name n, Value v) {
       SetListText(s, n, Locale(s).pmDesignator, v);
       s.markers = true;
     },
     "the text after a time from noon", [](const LocaleValues& l) { return l.pmDesignator; }},
    {"--code-page", "N", kOnce,
     [](ParseState& s, Name n, Value v) { s.options.settings.listCodePage = ListCodePageOf(CodePageNumber(n, v)); },
     "the code page of the lists and of the texts given\nfor them: 874, 932, 936, 949, 950 or 1250 to\n1258 (on "
     "Windows the system's by default)"},
    {"--report", "FILE", kOnce | kNotWithDetect,
     [](ParseState& s, Name, Value v) {
       if (v.empty()) throw UsageError("--report", "needs a file, or - for standard error");
       s.options.report = v;
     },
     "write every damaged or guessed field as CSV to FILE\n(- for standard error)"},
    {"--strict", "", kNotWithDetect, [](ParseState& s, Name, Value) { s.options.strict = true; },
     "convert nothing from a list with anything to report"},
    {"--quiet", "", kAnyUse, [](ParseState& s, Name, Value) { s.options.quiet = true; },
     "no summary of what a report would hold"},
    {"--help", "", kAnyUse, [](ParseState& s, Name, Value) { s.help = true; }, "show this text (also -h)"},
    {"--version", "", kAnyUse, [](ParseState& s, Name, Value) { s.version = true; }, "show the version"},
};
constexpr std::size_t kOptionCount = std::size(kOptions);

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions)
    if (row.name == name) return &row;
  return nullptr;
}

LstconvOptions OnlyMode(LstconvMode mode) {
  LstconvOptions options;
  options.mode = mode;
  return options;
}

// The mode that the options and files ask for, or the reason they make no sense together.
LstconvOptions Decide(ParseState& state, const std::array<bool, kOptionCount>& seen) {
  LstconvOptions& options = state.options;
  // "--version 5 a.lst b.lst" is someone asking for a version, not for what --version does.
  if (state.version && (state.detect || state.outDir || !options.files.empty()))
    throw UsageError("--version", "takes no files");
  if (state.version) return OnlyMode(LstconvMode::kVersion);
  if (state.detect) {
    for (std::size_t i = 0; i < kOptionCount; ++i)
      if (seen[i] && (kOptions[i].limits & kNotWithDetect))
        throw UsageError("--detect", "cannot be combined with " + std::string(kOptions[i].name));
    options.mode = LstconvMode::kDetect;
    if (options.files.empty()) throw UsageError("--detect", "needs at least one file");
  } else if (state.outDir) {
    options.mode = LstconvMode::kConvertMany;
    if (options.outDir.empty()) throw UsageError("--out-dir", "needs a folder");
    if (options.files.empty()) throw UsageError("--out-dir", "needs at least one file to convert");
  } else {
    options.mode = LstconvMode::kConvertOne;
    if (options.files.size() != 2) throw UsageError("expected SOURCE and DEST");
  }
  // --code-page takes only the table's; a number outside it is the system's, which no list is in.
  const unsigned codePage = options.settings.listCodePage.number;
  if (codePage != 0 && !FindListCodePage(codePage))
    throw UsageError("the system's code page " + std::to_string(codePage) +
                     " is not one task lists are written in; give --code-page with the lists' code page (" +
                     ListCodePagesNamed() + ")");
  ListTexts(state);
  return options;
}

}  // namespace

LstconvOptions ParseLstconvOptions(const std::vector<std::string>& args, const ConversionSettings& defaults) {
  ParseState state;
  state.options.settings = defaults;
  std::array<bool, kOptionCount> seen{};
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (arg.empty()) throw UsageError("a file name must not be empty");
      state.options.files.push_back(arg);
      state.options.fileArguments.push_back(i);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const bool isLong = arg.compare(0, 2, "--") == 0;
    if (!isLong && arg != "-h") throw UsageError(arg, "unknown option");
    const std::size_t equals = isLong ? arg.find('=') : std::string::npos;
    const std::string name = isLong ? arg.substr(0, equals) : "--help";  // "-h", the one short option
    const OptionRow* const row = FindOption(name);
    if (!row) throw UsageError(name, "unknown option");
    bool& given = seen[static_cast<std::size_t>(row - kOptions)];
    if (given && (row->limits & kOnce)) throw UsageError(name, "may be given only once");
    given = true;
    std::string value;
    if (row->value.empty()) {
      if (equals != std::string::npos) throw UsageError(name, "takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw UsageError(name, "needs a value");
    }
    row->apply(state, name, value);
    // Whatever follows, --help shows the help.
    if (state.help) return OnlyMode(LstconvMode::kHelp);
  }
  return Decide(state, seen);
}

std::string LstconvHelpText() {
  constexpr std::size_t kHelpColumn = 27;
  std::string text =
      "Usage: lstconv [OPTION]... SOURCE DEST\n"
      "   or: lstconv [OPTION]... --out-dir DIR FILE...\n"
      "   or: lstconv --detect FILE...\n"
      "Converts Halvex Backup task lists of version 3.x or 4.x into version 5.x.\n"
      "\n";
  for (const OptionRow& row : kOptions) {
    std::string left = "  " + std::string(row.name);
    if (!row.value.empty()) left += " " + std::string(row.value);
    left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
    std::string_view help = row.help;
    for (std::size_t cut; (cut = help.find('\n')) != std::string_view::npos; help.remove_prefix(cut + 1)) {
      text += left + std::string(help.substr(0, cut)) + "\n";
      left.assign(kHelpColumn, ' ');
    }
    text += left + std::string(help);
    if (row.byDefault) text += " (default " + row.byDefault(LocaleValues{}) + ")";
    text += "\n";
  }
  text +=
      "\n"
      "On Windows the separators, the short date and the am and pm texts default to\n"
      "the user's regional settings. A text given for the lists is converted into\n"
      "their code page; one it cannot hold is refused. \"--\" ends the options.\n"
      "DEST may be SOURCE. A destination is replaced only when its whole list is\n"
      "written; DEST \"-\", a character device or a FIFO is written straight into,\n"
      "which --strict refuses.\n"
      "Exit status:";
  for (const ExitStatusMeaning& exit : kExitStatusMeanings)
    text += (&exit == kExitStatusMeanings ? " " : ", ") + std::to_string(exit.status) + " " + std::string(exit.meaning);
  return text + ".\n";
}

}  // namespace halvex

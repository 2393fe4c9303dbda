// lstconv's platform seam on POSIX: argv as the shell expanded it, "/" paths, file names in their
// own letter case, messages written as they are, list text from 0x80 shown as \xNN, and signals
// that remove the temporary files before the run ends.
#include "LstconvPlatform.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <filesystem>

#include "CodePageTable.h"
#include "FileIo.h"
#include "ListTextShown.h"
#include "posix/Iconv.h"

namespace halvex {
namespace {

// The character set in which the environment's locale has the terminal's text: nl_langinfo of a
// locale made for the question, so the process's own locale stays "C".
std::string TerminalCharacterSet() {
  const locale_t environment = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (!environment) return "ANSI_X3.4-1968";  // a locale that is not installed: the C locale's
  std::string name = nl_langinfo_l(CODESET, environment);
  freelocale(environment);
  return name;
}

// The length of the UTF-8 character at `at` (1 for a byte that begins none).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return std::min(n, text.size() - at);
}

// "U+0141" for the UTF-8 of one character.
std::string CodePointName(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  unsigned code = character.size() == 1 ? lead : lead & (0x7F >> character.size());
  for (std::size_t k = 1; k < character.size(); ++k)
    code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", code);
  return name;
}

extern "C" void OnInterrupt(int signal, siginfo_t* info, void*) {
  // The system's own SIGXFSZ for a file-size limit comes "from" this process; the write that
  // caused it returns EFBIG, which names the file and the reason.
  if (signal == SIGXFSZ && info && info->si_code == SI_USER && info->si_pid == getpid()) return;
  RemovePendingTemporaryFile();
  _exit(128 + signal);
}

}  // namespace

std::vector<CommandArgument> ProgramArguments(int argc, char** argv) {
  std::vector<CommandArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i]});
  return arguments;
}

std::vector<std::string> FilesMatching(const std::string& pattern) { return {pattern}; }

PathKind KindOfPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return PathKind::kFolder;
  if (fs::is_character_file(status) || fs::is_fifo(status)) return PathKind::kStream;
  return fs::exists(status) ? PathKind::kFile : PathKind::kMissing;
}

bool IsSymbolicLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

std::string ResolvedPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path resolved = fs::absolute(path, error);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(resolved, error)); ++hops) {
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  return fs::weakly_canonical(resolved, error).string();
}

bool WriteText(StandardStream stream, std::string_view text) {
  std::FILE* const file = stream == StandardStream::kOutput ? stdout : stderr;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

unsigned DefaultListCodePage() { return 0; }

TypedListText ListTextTyped(std::string_view typed, unsigned codePage) {
  TypedListText result;
  const bool ascii =
      std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (codePage == 0) {
    if (ascii) {
      result.bytes = typed;
    } else {
      result.refusal = "\"" + std::string(typed) + "\" holds characters outside ASCII";
      result.needsCodePage = true;
    }
    return result;
  }
  // The typed text in UTF-8 first, from the terminal's character set, then one character at a time
  // into the code page, so that the one it cannot hold is named.
  const std::string charset = TerminalCharacterSet();
  Iconv fromTerminal("UTF-8", charset);
  const Iconv::Result utf8 =
      fromTerminal ? fromTerminal.Convert(typed) : Iconv::Result{std::string(), 0, ascii ? 0 : EILSEQ};
  if (utf8.error != 0) {
    result.refusal = "\"" + std::string(typed) + "\" is not text in the terminal's character set " + charset;
    return result;
  }
  const std::string text = fromTerminal ? utf8.out : std::string(typed);
  const CodePage page = ListCodePageOf(codePage);
  Iconv toList(IconvName(codePage), "UTF-8");
  Iconv fromList("UTF-8", IconvName(codePage));
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view character = std::string_view(text).substr(i, Utf8CharacterLength(text, i));
    i += character.size();
    const Iconv::Result bytes = toList.Convert(character);
    // The C library's converters best-fit some characters (932's "¥" as 0x5C, "〜" as 0x81 0x60)
    // and decompose others (1258's "ế"); Windows refuses both, and so does the same test here.
    if (bytes.error != 0 || !page.IsOneCharacter(bytes.out) || !fromList ||
        fromList.Convert(bytes.out).out != character) {
      result.refusal = "the character \"" + std::string(character) + "\" (" + CodePointName(character) +
                       ") is not in code page " + std::to_string(codePage);
      result.bytes.clear();
      return result;
    }
    result.bytes += bytes.out;
  }
  return result;
}

namespace {

// No code page is known to decode a byte from 0x80 with: it is shown as its number.
std::string BytesAsHexFromHigh(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

}  // namespace

std::string ListTextShown(std::string_view text, unsigned codePage) {
  if (codePage == 0) return BytesAsHexFromHigh(text);
  Iconv toUtf8("UTF-8", IconvName(codePage));
  if (!toUtf8) return BytesAsHexFromHigh(text);
  return ShowEachCharacter(text, codePage, [&](std::string_view bytes) -> std::optional<std::string> {
    Iconv::Result result = toUtf8.Convert(bytes);
    if (result.error != 0 || result.read != bytes.size()) return std::nullopt;
    return std::move(result.out);
  });
}

std::string_view PathSeparators() { return "/"; }

std::string SameFileKey(const std::string& path) { return path; }

std::optional<FileIdentity> StandardStreamFile(StandardStream stream) {
  struct stat st;
  if (fstat(stream == StandardStream::kError ? STDERR_FILENO : STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::size_t OpenFilesAllowed(std::size_t wanted) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    // As far as the hard limit lets an ordinary user go; past it the batch makes do with less.
    const rlim_t raised = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
    if (raised > limit.rlim_cur) {
      struct rlimit next = {raised, limit.rlim_max};
      if (setrlimit(RLIMIT_NOFILE, &next) == 0) limit.rlim_cur = raised;
    }
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted ? wanted : static_cast<std::size_t>(limit.rlim_cur);
}

void RemoveTemporaryFileOnInterrupt() {
  for (const int signal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF}) {
    struct sigaction action = {};
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_sigaction = OnInterrupt;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace halvex

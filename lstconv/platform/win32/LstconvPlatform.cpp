// lstconv's platform seam on Windows: the wide command line and the wildcards that cmd leaves to
// the program, "\", "/" and drive paths taken as full `\\?\` names, file names that ignore letter
// case, messages through the console's wide output or as UTF-8, and nothing to do for an
// interruption.
#include "LstconvPlatform.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "CodePageTable.h"
#include "ListTextShown.h"
#include "win32/ScopedHandle.h"
#include "win32/SystemPath.h"
#include "win32/WideText.h"

namespace halvex {
namespace {

// Upper case as the file system compares names: for every letter, not only ASCII ones.
std::wstring Upper(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// The length of the character at `at`: 2 for a surrogate pair, so that "?" takes it whole.
std::size_t CharacterLength(std::wstring_view text, std::size_t at) {
  return IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]) ? 2 : 1;
}

// `name` against `pattern`, both in upper case: "*" any characters, "?" one. On a mismatch the
// last "*" takes one character more, which finds a match if there is one.
bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::wstring_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == L'?') {
      ++p;
      n += CharacterLength(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      resume += CharacterLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

bool MatchesFileName(std::wstring_view pattern, std::wstring_view name) {
  if (MatchesWildcard(pattern, name)) return true;
  // To Windows users "*.*" means every file, with a dot in its name or none.
  return pattern.ends_with(L".*") && name.find(L'.') == std::wstring_view::npos &&
         MatchesWildcard(pattern.substr(0, pattern.size() - 2), name);
}

HANDLE StdHandleOf(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// Writes `text` whole to the console `console` in pieces that keep each surrogate pair together.
bool WriteConsoleText(HANDLE console, std::wstring_view text) {
  constexpr std::size_t kPiece = 8192;
  while (!text.empty()) {
    std::size_t n = std::min(text.size(), kPiece);
    if (n < text.size() && IS_HIGH_SURROGATE(text[n - 1])) --n;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(n), &written, nullptr) || written == 0) return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::vector<CommandArgument> ProgramArguments(int, char**) {
  return SplitCommandLine(win32::WideToUtf8(GetCommandLineW()));
}

std::vector<std::string> FilesMatching(const std::string& pattern) {
  const std::size_t cut = pattern.find_last_of(PathSeparators());
  const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  const std::wstring name = Upper(win32::Utf8ToWide(pattern.substr(folder.size())));
  // The folder's full `\\?\` name, so that a folder deeper than MAX_PATH is read too.
  std::wstring search = ToSystemPath(folder.empty() ? "." : folder).wide;
  if (!search.ends_with(L'\\')) search += L'\\';
  search += L'*';
  // Every name is matched here, against the long names alone: FindFirstFileW given the pattern
  // also matches the short 8.3 names, so that "*.lst" would take "a.lsta" (short name A~1.LST).
  std::vector<std::pair<std::wstring, std::string>> found;  // upper-case name, name as shown
  WIN32_FIND_DATAW entry;
  const win32::ScopedHandle<HANDLE, &FindClose, &win32::NoFile> finder(
      FindFirstFileExW(search.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
  if (!finder) return {};
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring upper = Upper(entry.cFileName);
    if (MatchesFileName(name, upper)) found.emplace_back(std::move(upper), folder + win32::WideToUtf8(entry.cFileName));
  } while (FindNextFileW(finder.Get(), &entry));
  std::sort(found.begin(), found.end());
  std::vector<std::string> files;
  files.reserve(found.size());
  for (auto& [key, file] : found) files.push_back(std::move(file));
  return files;
}

PathKind KindOfPath(const std::string& path) {
  const SystemPath full = ToSystemPath(path);
  // GetFullPathNameW gives a device (NUL, CON, COM1, a pipe) as "\\.\NAME".
  if (full.wide.starts_with(L"\\\\.\\")) return PathKind::kStream;
  const DWORD attributes = GetFileAttributesW(full.wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kFolder : PathKind::kFile;
}

bool IsSymbolicLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(ToSystemPath(path).wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string ResolvedPath(const std::string& path) { return ToSystemPath(path).shown; }

bool WriteText(StandardStream stream, std::string_view text) {
  std::FILE* const file = stream == StandardStream::kOutput ? stdout : stderr;
  const HANDLE handle = StdHandleOf(stream);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
    std::fflush(file);  // what the C stream holds comes first
    std::wstring wide;
    // The report's lines end in CR LF already.
    for (const wchar_t c : win32::Utf8ToWide(text)) {
      if (c == L'\n' && (wide.empty() || wide.back() != L'\r')) wide += L'\r';
      wide += c;
    }
    if (WriteConsoleText(handle, wide)) return true;
    // A console that refuses wide output still takes bytes: the message arrives, if garbled, and
    // a failure of that write is one the end of the run sees on the C stream.
  }
  // A text stream writes CR LF for each LF: the report's own CR LF must not become CR CR LF.
  std::string bytes(text);
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos;) bytes.erase(at, 1);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

unsigned DefaultListCodePage() { return GetACP(); }

TypedListText ListTextTyped(std::string_view typed, unsigned codePage) {
  TypedListText result;
  const CodePage page = ListCodePageOf(codePage);
  const std::wstring wide = win32::Utf8ToWide(typed);
  for (std::size_t i = 0; i < wide.size();) {
    const std::wstring_view character = std::wstring_view(wide).substr(i, CharacterLength(wide, i));
    i += character.size();
    // Each character on its own: one that does not come back the same from the code page has no
    // place in it, and its best fit ("L" for "Ł") is what the user did not type.
    const int n = WideCharToMultiByte(codePage, 0, character.data(), static_cast<int>(character.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
      WideCharToMultiByte(codePage, 0, character.data(), static_cast<int>(character.size()), bytes.data(), n, nullptr,
                          nullptr);
    if (n <= 0 || !page.IsOneCharacter(bytes) || win32::CodePageToWide(codePage, bytes) != character) {
      char number[16];
      const unsigned code = character.size() == 2
                                ? 0x10000 + ((character[0] - 0xD800u) << 10) + (character[1] - 0xDC00u)
                                : static_cast<unsigned>(character[0]);
      std::snprintf(number, sizeof number, "U+%04X", code);
      result.refusal = "the character \"" + win32::WideToUtf8(character) + "\" (" + number + ") is not in code page " +
                       std::to_string(codePage);
      return result;
    }
    result.bytes += bytes;
  }
  return result;
}

std::string ListTextShown(std::string_view text, unsigned codePage) {
  const unsigned page = codePage == 0 ? GetACP() : codePage;
  return ShowEachCharacter(text, page, [page](std::string_view bytes) -> std::optional<std::string> {
    wchar_t wide[4];
    const int n =
        MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide, 4);
    if (n != 1) return std::nullopt;  // unreadable, or no one character
    return win32::WideToUtf8(std::wstring_view(wide, 1));
  });
}

std::string_view PathSeparators() { return "\\/:"; }

// Windows file names ignore letter case, also outside ASCII ("Łódź" is "ŁÓDŹ").
std::string SameFileKey(const std::string& path) { return win32::WideToUtf8(Upper(win32::Utf8ToWide(path))); }

std::optional<FileIdentity> StandardStreamFile(StandardStream stream) {
  const HANDLE handle = StdHandleOf(stream);
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// The temporary file is marked for deletion until it is complete (FileIo's Win32 side), so the
// system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt() {}

// Windows sets no limit on a process's handles that a batch could reach.
std::size_t OpenFilesAllowed(std::size_t wanted) { return wanted; }

}  // namespace halvex

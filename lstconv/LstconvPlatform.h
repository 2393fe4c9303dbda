// lstconv's seam to the platform: where the arguments come from and what a wildcard matches, how
// a path is joined and what it names, when two paths name the same file, how a message is written,
// and what an interruption leaves behind. A Win32 side (platform/win32/) and a POSIX side
// (platform/posix/), chosen by the build; nothing else in lstconv tells the platforms apart.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "FileIo.h"

namespace halvex {

// The arguments after the program name, in UTF-8. On POSIX argv as the shell expanded it, with no
// patterns left. On Windows the wide command line, split by SplitCommandLine: argv would hold each
// character outside the ANSI code page as "?", and cmd leaves wildcards to the program.
std::vector<CommandArgument> ProgramArguments(int argc, char** argv);

// The files that `pattern` matches, with its folder part as typed: "*" (any characters) and "?"
// (one) in its last name, compared without regard to letter case with each file's long name
// ("*.*" also matches a name without a dot); folders are left out. Sorted by name, letter case
// aside; none when nothing matches. Only Windows has patterns to match: on POSIX the shell has
// expanded them, and the pattern is its own one match.
std::vector<std::string> FilesMatching(const std::string& pattern);

// What a path names now, links followed: a stream is a character device or a FIFO (on Windows a
// device name such as NUL or a pipe).
enum class PathKind { kMissing, kFolder, kStream, kFile };
PathKind KindOfPath(const std::string& path);

// Whether `path` itself is a symbolic link (on Windows any reparse point), whatever it points to.
bool IsSymbolicLink(const std::string& path);

// The full path that `path` names. On POSIX every symbolic link is followed, the last one too even
// when what it points to does not exist yet, so a dangling link to a list names that list; on
// Windows (where links need an administrator) the full path as the system makes it.
std::string ResolvedPath(const std::string& path);

// The characters after which a path's last name begins: "/" on POSIX; on Windows "\", "/" and a
// drive's ":". The first is the one written between a folder and a name.
std::string_view PathSeparators();

// The file's own name (what follows its last separator) inside `folder`, with a separator between
// the two unless the folder ends in one.
std::string JoinPath(const std::string& folder, const std::string& file);

// Paths that name the same file give the same key: Windows file names ignore letter case.
std::string SameFileKey(const std::string& path);

enum class StandardStream { kOutput, kError };

// The file that the standard stream writes into, when it is a file on a disk and not a terminal,
// pipe or device: what a source must never be, or the conversion would read its own output.
std::optional<FileIdentity> StandardStreamFile(StandardStream stream);

// Writes a message (UTF-8) to standard output or standard error. On a Windows console through the
// console's wide output, so that every name shows whole; into a file or a pipe as UTF-8 bytes (on
// Windows with CR LF line ends, as a text stream writes them). False when it could not be written;
// errno then says why.
bool WriteText(StandardStream stream, std::string_view text);

// The lists' code page when --code-page names none: on Windows the system's ANSI code page, in
// which convert.exe reads the keys of convert.ini (one outside the table of CodePageTable.h, such
// as 65001, makes the options ask for --code-page); on POSIX 0, none, so that list text typed
// outside ASCII needs --code-page.
unsigned DefaultListCodePage();

// A text typed for a list (a key, a marker, a separator, the short date) as the list's bytes in
// `codePage`, or why it cannot be. The typed text is UTF-8 on Windows (read from the wide command
// line) and in the terminal's character set on POSIX (nl_langinfo(CODESET) of the environment's
// locale). `codePage` is one of the table's (CodePageTable.h) or 0. A character is taken only when
// it becomes one character of the code page (one byte, or a lead byte of the table and a trail
// byte) that reads back as itself: a best fit ("L" for "Ł", 0x5C for "¥" in 932) or a decomposed
// letter (1258's "ế" as "ê" and a combining accent) is refused. On POSIX with code page 0 a text
// outside ASCII is refused, since no code page says what it becomes.
struct TypedListText {
  std::string bytes;           // the text in the list's code page, when `refusal` is empty
  std::string refusal;         // what is wrong, as a message goes on after the option's name
  bool needsCodePage = false;  // POSIX only: the refusal is that no --code-page was given
};
TypedListText ListTextTyped(std::string_view typed, unsigned codePage);

// Text of a task list as a message or the report shows it: the list's bytes in `codePage` decoded
// into UTF-8, so that each output has one encoding, the same on both builds (ShowEachCharacter):
// one character at a time, on Windows by MultiByteToWideChar, on POSIX by iconv; a byte that
// stands for no character of the code page (0x81 of 1252, 0xA0 of 932, a double-byte character
// cut short) as \xNN. On POSIX with code page 0, where no code page is known, each byte from 0x80
// is shown as \xNN, so that a byte is never taken for a character it may not be.
std::string ListTextShown(std::string_view text, unsigned codePage);

// How many files this process may hold open, once its soft limit was raised toward the hard one as
// far as `wanted` (POSIX: RLIMIT_NOFILE). Windows sets no such limit on handles: `wanted`.
std::size_t OpenFilesAllowed(std::size_t wanted);

// Lets every catchable signal that ends a process (HUP, INT, QUIT, TERM, USR1, USR2, ALRM, XFSZ,
// PIPE, VTALRM, PROF) end the run with exit code 128+n once the named temporary files are removed;
// a signal that whoever started the program ignores stays ignored. The SIGXFSZ that the system
// sends for a file-size limit ends nothing: the write then fails with "File too large", which
// fails that file only. On Windows there is nothing to set up: the temporary file is marked for
// deletion until it is complete, so the system removes it however the process ends.
void RemoveTemporaryFileOnInterrupt();

}  // namespace halvex

// How lstconv shows a list's text, the same on both builds: one character of the list's code page
// at a time, as its lead bytes mark them, each decoded alone by the platform's converter.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvex {

// The UTF-8 of the one character that `bytes` make in the list's code page, or nothing when they
// make none (bytes the converter cannot read).
using DecodeCharacter = std::function<std::optional<std::string>(std::string_view bytes)>;

// `text` in UTF-8: ASCII as it stands; every other character, found with the lead bytes of
// `codePage` in lstconv's table, decoded alone by `decode` (so that no converter joins a letter
// and a combining mark, or holds one back, where the other would not); a byte that stands for no
// character shown as \xNN. No character are the bytes the converter cannot read, and those it
// reads as a control (U+0080 to U+009F) or a private-use character (U+E000 to U+F8FF), as Windows
// reads the bytes a code page leaves unassigned; a lead byte whose pair makes no character is
// shown alone, and the byte after it begins the next character.
std::string ShowEachCharacter(std::string_view text, unsigned codePage, const DecodeCharacter& decode);

}  // namespace halvex

#pragma once
// The disk's naming rules: a drive letter before a colon, and the turning of a
// name text into eight name places and three extension places.

#include <optional>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace host {

// Letters a to z in capitals; every other byte as it is.
char capital(char c);
std::string capitals(std::string_view text);

// "A" to "Y" in either case, or "@" for the current drive; the letter comes back
// in capitals. Anything else (a digit, "Z", two characters, an empty text) names
// no drive.
std::optional<char> driveOfText(std::string_view text);

// Turns a name text into its eight-plus-three form, letters in capitals and the
// blank places dropped. Nothing when the name is malformed: a character below
// 20h, a dot in a place where none may stand, an empty name, or a character that
// would let the name reach outside its folder ('/' or '\').
// With wildcards, a '*' stands for the rest of its part and stays in the name.
std::optional<DosName> dosNameOfText(std::string_view text, bool wildcards = false);

// The host file name of a name the program creates: "WELLS.OAC", or "WELLS"
// without an extension.
std::string hostFileName(const DosName& name);

// The eight-plus-three form of a host file name, when the name has one: the
// name turned by the rules above gives back the same text, case aside.
std::optional<DosName> dosNameOfHostFile(std::string_view hostName);

// '*' matches the rest of its part, '?' any one place (a blank place too).
bool matchesPattern(const DosName& name, const DosName& pattern);

}  // namespace host

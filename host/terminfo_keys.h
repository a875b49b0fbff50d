#pragma once
// Reads the key strings of a terminal description, standard and extended
// names alike, through tigetstr.

#include <optional>
#include <string>
#include <vector>

#include "host/entry_keys.h"

namespace host {

// The key capabilities of the description curses has set up.
std::vector<NamedString> keyStringsOfTerminal();

// The same of another terminal type, read apart from the running terminal;
// nothing when the terminal database lacks it.
std::optional<std::vector<NamedString>> keyStringsOfType(const std::string& type);

}  // namespace host

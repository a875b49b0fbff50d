/*
 * Collects a terminal description's key strings by walking curses' table of standard names and
 * then the description's own extended names. Another type is read by making it the current
 * terminal for a moment, so both routes share one collector.
 */
#include "host/terminfo_keys.h"

#include <unistd.h>

// curses last, without its macros.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace host {
namespace {

void addString(std::vector<NamedString>& strings, const char* name) {
  if (!name || name[0] != 'k') return;
  const char* value = tigetstr(const_cast<char*>(name));
  // tigetstr answers -1 for a name that is no string capability and null for one the description
  // lacks.
  if (value && value != reinterpret_cast<char*>(-1) && *value) strings.emplace_back(name, value);
}

}  // namespace

std::vector<NamedString> keyStringsOfTerminal() {
  std::vector<NamedString> strings;
  if (!cur_term) return strings;
  for (int i = 0; strnames[i]; ++i) addString(strings, strnames[i]);
  // The extended names follow the extended booleans and numbers.
  const TERMTYPE& type = cur_term->type;
  const int first = type.ext_Booleans + type.ext_Numbers;
  for (int i = 0; i < type.ext_Strings; ++i) addString(strings, type.ext_Names[first + i]);
  return strings;
}

std::optional<std::vector<NamedString>> keyStringsOfType(const std::string& type) {
  TERMINAL* const running = cur_term;
  int error = 0;
  if (setupterm(type.c_str(), STDERR_FILENO, &error) != OK) {
    set_curterm(running);
    return std::nullopt;
  }
  std::vector<NamedString> strings = keyStringsOfTerminal();
  // The running terminal is put back before the other is freed, so cur_term never points at freed
  // memory.
  TERMINAL* const read = set_curterm(running);
  del_curterm(read);
  return strings;
}

}  // namespace host

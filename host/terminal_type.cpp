/*
 * Turns the TERM value into an ordered list of descriptions to try and words the two messages
 * about it. The failure message builds its list with the same function that gives the candidates,
 * so the two can't drift apart.
 */
#include "host/terminal_type.h"

#include <algorithm>

namespace host {

std::vector<std::string> terminalTypeCandidates(std::string_view asked) {
  std::vector<std::string> candidates;
  auto add = [&](std::string_view type) {
    if (std::find(candidates.begin(), candidates.end(), type) == candidates.end())
      candidates.emplace_back(type);
  };
  if (!asked.empty()) add(asked);
  if (asked.ends_with("-256color")) add("xterm-256color");
  add("xterm");
  add("vt100");
  return candidates;
}

std::string terminalTypeNote(std::string_view asked, std::string_view used) {
  const std::string what = asked.empty() ? std::string("TERM is not set")
                                         : "the terminal type \"" + std::string(asked) +
                                               "\" is not in this machine's terminal database";
  return what + "; the program used \"" + std::string(used) + "\" in its place";
}

std::string unknownTerminalTypeMessage(std::string_view asked) {
  std::string message = asked.empty() ? std::string("TERM is not set")
                                      : "unknown terminal type \"" + std::string(asked) + "\"";
  std::string tried;
  for (const std::string& type : terminalTypeCandidates(asked)) {
    // The asked type already stands at the start of the message. Asked for "vt100", the list names
    // only xterm; with TERM unset it names xterm and vt100.
    if (type == asked) continue;
    tried += (tried.empty() ? "" : ", ") + type;
  }
  return message + ", and the terminal database holds none of " + tried + " either";
}

}  // namespace host

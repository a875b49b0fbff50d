#pragma once
// Pieces of the commands' messages.

#include <string>
#include <string_view>

#include "commands/stored_text_checks.h"
#include "host/disk.h"

namespace cli {

// A text from a file as a message can show it: control characters as '?', and
// no more than 40 bytes of it.
std::string shownInMessage(std::string_view text);

// A disk answer other than Ok as the failure it means: "File not found".
std::string diskStatusText(host::DiskStatus status);

// Why a text would not come back from a save: "holds a double quote".
std::string storedTextProblemText(oac::StoredTextProblem problem);

}  // namespace cli

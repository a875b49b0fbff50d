#pragma once
// Where the rescue of unsaved changes goes when the folder of the data file
// cannot take it: the user's state folder, the working folder, and the
// temporary folder, in this order.

#include <filesystem>
#include <vector>

namespace host {

// $XDG_STATE_HOME/oac (or ~/.local/state/oac), then the working folder, then
// $TMPDIR (or /tmp). Settings that are not absolute paths are passed over.
std::vector<std::filesystem::path> rescueFallbackFolders(
    const std::filesystem::path& workingFolder);

}  // namespace host

/*
 * Builds the ordered list of folders to try from the environment and the working folder, without
 * touching the disk.
 */
#include "host/rescue_places.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace host {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> absoluteSetting(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty settings fail here too, not only relative ones.
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

}  // namespace

std::vector<fs::path> rescueFallbackFolders(const fs::path& workingFolder) {
  std::vector<fs::path> folders;
  // HOME counts only when XDG_STATE_HOME is unusable; with neither, the list starts at the working
  // folder.
  if (const auto state = absoluteSetting("XDG_STATE_HOME"))
    folders.push_back(*state / "oac");
  else if (const auto home = absoluteSetting("HOME"))
    folders.push_back(*home / ".local" / "state" / "oac");
  folders.push_back(workingFolder);
  folders.push_back(absoluteSetting("TMPDIR").value_or("/tmp"));
  // The same folder twice is tried once.
  std::vector<fs::path> unique;
  // The first occurrence stays, which keeps the order.
  for (const fs::path& folder : folders)
    if (std::find(unique.begin(), unique.end(), folder.lexically_normal()) == unique.end())
      unique.push_back(folder.lexically_normal());
  return unique;
}

}  // namespace host

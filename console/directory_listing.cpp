#include "console/directory_listing.h"

#include <optional>
#include <string>
#include <vector>

#include "console/disk_failures.h"
#include "console/failures.h"
#include "host/dos_name.h"

namespace oac {
namespace {

// An entry as shown: the name in its eight places, a dot, the three places of
// the extension.
std::string entryText(const host::DosName& name) {
  std::string text = name.name.substr(0, 8);
  text.resize(8, ' ');
  text += '.';
  std::string extension = name.extension.substr(0, 3);
  extension.resize(3, ' ');
  return text + extension;
}

}  // namespace

void listDirectory(Screen& screen, host::Disk& disk, std::string_view pattern) {
  // The text before the colon names the drive; without one nothing can match.
  const auto colon = pattern.find(':');
  const auto drive =
      colon == std::string_view::npos ? std::nullopt : host::driveOfText(pattern.substr(0, colon));
  const auto names = drive ? host::dosNameOfText(pattern.substr(colon + 1), true) : std::nullopt;
  if (!names) reportFailure(FailureCode::FileNotFound);

  std::vector<host::DosName> found;
  const host::DiskStatus status = disk.findFiles(*drive, *names, found);
  if (status != host::DiskStatus::Ok) reportFailure(failureCodeOf(status, DiskAccess::Search));
  if (found.empty()) reportFailure(FailureCode::FileNotFound);

  const int width = *screen.lineWidth();
  for (const host::DosName& name : found) {
    screen.writeText(entryText(name));
    // Another entry and its blank must fit before the end of the line.
    if (screen.column() - 1 + 13 >= width) {
      screen.lineEnd();
    } else {
      screen.writeChar(' ');
    }
  }
  if (screen.column() != 1) screen.lineEnd();
}

}  // namespace oac

/*
 * Cuts the path at its first colon and lets the host parsers judge each half: A:B:C hands them A
 * and B:C.
 */
#include "store/data_path.h"

#include "host/dos_name.h"

namespace oac {

std::optional<DiskFile> diskFileOf(std::string_view dataPath) {
  const auto colon = dataPath.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto drive = host::driveOfText(dataPath.substr(0, colon));
  if (!drive) return std::nullopt;
  auto name = host::dosNameOfText(dataPath.substr(colon + 1));
  if (!name) return std::nullopt;
  return DiskFile{*drive, std::move(*name)};
}

}  // namespace oac

/*
 * Prints one line chosen by report.other; every value but Removed, None included, takes the
 * kept-version wording, so the caller rules out None first.
 */
#include "store/other_version_notice.h"

#include "console/print_statement.h"

namespace oac {

void writeOtherVersionNotice(Console& console, const host::SaveReport& report) {
  Screen& screen = console.screen();
  if (report.other == host::OtherVersion::Removed)
    printStatement(screen,
                   {"FILE REMOVED BY SOMEONE ELSE: WRITTEN AGAIN AS ", ';', report.fileName});
  else
    printStatement(screen,
                   {"FILE CHANGED BY SOMEONE ELSE: THEIR VERSION KEPT AS ", ';', report.keptName});
}

}  // namespace oac

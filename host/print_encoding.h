#pragma once
// The printer's bytes as a print queue takes text: UTF-8, lines ending in LF.

#include <string>
#include <string_view>

namespace host {

// What a print command receives.
enum class PrintEncoding {
  Utf8,   // UTF-8 through the code page 437 table, lines ending in LF
  Cp437,  // the printer's own bytes, lines ending in CR LF
};

// Every code through the code page 437 table, as the screen shows it, except
// that TAB, LF and FF keep their meaning (a tab, a line end, a new page), the
// CR of each CR LF line end is left out, and NUL, which prints nothing, is
// dropped.
std::string printerBytesAsUtf8(std::string_view bytes);

}  // namespace host

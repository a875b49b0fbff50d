#pragma once
// Print statements: items with separators and tabs, laid out by the fitting,
// zone and tab rules. A statement ends its line unless its last entry is a
// separator:
//
//   printStatement(screen, {TabTo{8}, "COUNTY: ", ';', record.county, ';'});
//   printStatement(screen, {"TOTAL = ", ';', Single::fromInt(count), ';', " OAC'S"});
//   printStatement(screen, {""});   // an empty line

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "console/call_site.h"
#include "console/output_channel.h"
#include "console/single.h"

namespace oac {

struct TabTo {
  int column;
};

class PrintEntry {
 public:
  PrintEntry(const char* text) : entry_(std::string_view(text)) {}
  PrintEntry(std::string_view text) : entry_(text) {}
  PrintEntry(const std::string& text) : entry_(std::string_view(text)) {}
  PrintEntry(Single number) : entry_(number) {}
  PrintEntry(TabTo tab) : entry_(tab) {}
  // ';' writes nothing; ',' moves to the next 14-column print zone.
  PrintEntry(char separator) : entry_(separator) {}

  using Value = std::variant<std::string_view, Single, TabTo, char>;
  const Value& value() const { return entry_; }

 private:
  Value entry_;
};

// The plain form, on the screen or the printer. The call site names the
// statement in a printer failure's address.
void printStatement(OutputChannel& channel, std::initializer_list<PrintEntry> entries,
                    CallSite where = CallSite::current());

// The 14-column zones that ',' moves to.
inline constexpr int kPrintZoneWidth = 14;

}  // namespace oac

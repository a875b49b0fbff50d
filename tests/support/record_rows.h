#pragma once
// Records for command tests: built by OAC and miles, put into the tables as a
// loaded file leaves them, written as the save writes them, the screen's rows
// read back whole, the wait screens shown on the way, and whole visits that
// end with a save.

#include <functional>
#include <string>
#include <vector>

#include "commands/main_menu.h"
#include "console/screen.h"
#include "host/display.h"
#include "console/single.h"
#include "store/program.h"
#include "store/record_tables.h"
#include "store/startup_dialogue.h"
#include "tests/support/test_program.h"

namespace oac::testing {

// Every text field names its OAC, so a moved or lost field shows at once.
inline Record recordOf(const std::string& oac, double gross = 0, double net = 0) {
  Record r;
  r.oac = oac;
  r.county = oac + "-CO";
  r.state = oac + "-ST";
  r.basin = oac + "-BA";
  r.prospect = oac + "-PR";
  r.owner = oac + "-OW";
  r.grossMiles = Single::nearest(gross);
  r.netMiles = Single::nearest(net);
  r.foldType = oac + "-FT";
  r.yearShot = oac + "-YS";
  r.wattiBase = oac + "-WB";
  r.tubeFile = oac + "-TF";
  return r;
}

// Rows 1..n of the entry and the sorted table, recordCount n.
inline void putRecords(Program& program, const std::vector<Record>& records) {
  int row = 0;
  for (const Record& r : records) {
    ++row;
    program.tables.entryTable[row] = r;
    program.tables.sortedTable[row] = r;
  }
  program.tables.recordCount = row;
}

// The lines typed at the entry screen for recordOf(oac, gross, net), in the
// order of its prompts: the OAC, the nine texts, the two miles.
inline std::vector<std::string> entryAnswersOf(const std::string& oac, const std::string& gross = "0",
                                               const std::string& net = "0") {
  std::vector<std::string> answers{oac};
  for (const char* field : {"-CO", "-ST", "-BA", "-PR", "-OW", "-FT", "-YS", "-WB", "-TF"})
    answers.push_back(oac + field);
  answers.push_back(gross);
  answers.push_back(net);
  return answers;
}

// The keys of lines, each ended by Enter.
inline std::string keysOfLines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) keys += line + "\r";
  return keys;
}

// The keys that type recordOf(oac, gross, net) at the entry screen.
inline std::string typedRecord(const std::string& oac, const std::string& gross = "0",
                               const std::string& net = "0") {
  return keysOfLines(entryAnswersOf(oac, gross, net));
}

// The three lines that the save writes for recordOf(oac, ...), with the miles
// given as the save writes them: "12.5", "-3", ".5", "1.234568E+07".
inline std::string savedLinesOf(const std::string& oac, const std::string& gross = "0",
                                const std::string& net = "0") {
  auto item = [&](const char* field) { return "\"" + oac + field + "\""; };
  return item("") + "," + item("-CO") + "," + item("-ST") + "," + item("-BA") + "\r\n" +
         item("-PR") + "," + item("-OW") + "," + gross + "," + net + "\r\n" +
         item("-FT") + "," + item("-YS") + "," + item("-WB") + "," + item("-TF") + "\r\n";
}

// A whole data file around its lines: the end byte 1Ah, then zero filler up to
// the end of the last 128-byte block.
inline std::string savedFileOf(std::string lines) {
  lines += '\x1a';
  lines.resize((lines.size() + 127) / 128 * 128, '\0');
  return lines;
}

// The data file of a visit.
inline const std::string kVisitFile = "WELLS.OAC";

// One whole visit that ends with a save: drive A's WELLS.OAC holds `file` and
// is loaded (the keys "A", "Y", "N" and the name); `keys` are typed at the
// main menu; then "7" saves, "6" leaves the
// file and "N" ends the program. What the disk holds after it is
// t.folder.read(kVisitFile).
inline Ending visitThenSave(TestProgram& t, const std::string& file, const std::string& keys) {
  t.folder.write(kVisitFile, file);
  t.keys.type("AYNWELLS\r").type(keys).type("76N");
  return t.run([](Program& p) { startupDialogue(p, mainMenu); });
}

inline std::vector<std::string> oacsOf(const RecordTable& table, int count) {
  std::vector<std::string> oacs;
  for (int row = 1; row <= count; ++row) oacs.push_back(table[row].oac);
  return oacs;
}

// The row's 80 cells, trailing blanks kept.
inline std::string rowCells(const Screen& screen, int row) {
  std::string cells;
  for (int column = 1; column <= Screen::kColumns; ++column)
    cells.push_back(static_cast<char>(screen.at(row, column)));
  return cells;
}

// Lines of a text with LF line ends (a screen fixture), without the last empty one.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Told of every line end on the screen (screen.reportProgressTo(&log)). Each
// time a line end leaves row 1 for row 2, the text of row 1 is kept: so a wait
// text shown on a cleared screen is kept once for every time it is shown.
class FirstLineLog : public host::Display {
 public:
  void present(const host::ScreenCells&, host::CursorState) override {}
  void beep() override {}
  void outputProgress(const host::ScreenCells& cells, host::CursorState cursor) override {
    if (cursor.row != 2 || cursor.column != 1) return;
    std::string text(cells[0].begin(), cells[0].end());
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
    if (onLine) onLine(text);
  }

  // How often the text stood alone in row 1 when its line ended.
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) n += line == text;
    return n;
  }

  std::vector<std::string> lines;
  // Called with each line kept, while the command is still at that point.
  std::function<void(const std::string&)> onLine;
};

}  // namespace oac::testing

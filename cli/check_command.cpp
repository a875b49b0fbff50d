/*
 * Reports what a load would reject in a data file and what a save would change, without writing to
 * the file. checkCommand reads each file whole and gives its bytes to checkBytes, which runs the
 * program's own reader over them and notes the byte range of each record. Each range is then
 * compared with what the program's own writer produces for the same record, so the check follows
 * the real load and save code. Findings carry a line number and are sorted by it before they are
 * printed.
 */
#include <algorithm>
#include <map>

#include "cli/command_line.h"
#include "cli/data_file_input.h"
#include "cli/messages.h"
#include "cli/record_fields.h"
#include "cli/subcommands.h"
#include "commands/stored_text_checks.h"
#include "console/failures.h"
#include "console/file_channel.h"
#include "console/input_items.h"
#include "console/number_text.h"
#include "host/cp437.h"
#include "store/data_file_format.h"
#include "store/data_file_reader.h"
#include "store/data_file_writer.h"

namespace cli {

namespace {

struct Finding {
  std::size_t line;
  std::string what;
};

// One record as loaded, with its number items as the file spells them, since the converted numbers
// no longer show the spelling. The bytes run from start up to but not including end.
struct ReadRecord {
  oac::Record record;
  oac::NumberItemTexts numberTexts;
  std::size_t start = 0;  // the record's bytes in the file
  std::size_t end = 0;
};

// Converts to UTF-8 because the file's text is in code page 437 and the report goes to the user.
std::string quotedOac(const oac::Record& record) {
  std::string quoted = host::cp437ToUtf8(record.oac);
  quoted.insert(quoted.begin(), '"');
  quoted.push_back('"');
  return quoted;
}

// What differs between a record's bytes and what a save would write for it.
std::vector<std::string> savedFormDifferences(const ReadRecord& read, std::string_view fileBytes) {
  // The record is written to a channel in memory; equal bytes mean a save changes nothing, and the
  // search through the fields is skipped.
  oac::FileChannel channel;
  oac::writeRecordLines(channel, read.record);
  if (channel.bytes() == fileBytes) return {};

  std::vector<std::string> differences;
  for (const RecordField& field : kRecordFields) {
    if (field.text) {
      // A text field is judged by its content alone; differences in its quotes or blanks are left
      // to the general message at the end.
      if (const auto problem = oac::storedTextProblem(read.record.*(field.text)))
        differences.push_back(std::string(field.name) + ": " + storedTextProblemText(*problem) +
                              ", which a save does not keep");
      continue;
    }
    const oac::Single number = read.record.*(field.number);
    const std::string saved = oac::numberFileText(number);
    // The fields without text are the two mileages, so one that is not grossMiles is netMiles.
    const std::string& written = field.number == &oac::Record::grossMiles
                                     ? read.numberTexts.grossMiles
                                     : read.numberTexts.netMiles;
    // The number goes through the check for stored numbers first, because a value that would not
    // load again matters more than a different spelling; only one of the two is reported.
    oac::InputItem item;
    item.kind = oac::ItemKind::Number;
    item.number = number;
    if (oac::checkStoredNumber(item) != oac::ItemVerdict::Accept)
      differences.push_back(std::string(field.name) + " would be saved as " + saved +
                            ", which does not load (Overflow)");
    else if (written != saved)
      differences.push_back(std::string(field.name) + " is written " + host::cp437ToUtf8(written) +
                            ", a save writes " + saved);
  }
  // The bytes differ but no field explains it, so the difference lies in the layout around the
  // values.
  if (differences.empty())
    differences.push_back("not written as a save writes it (quotes, blanks or line ends)");
  return differences;
}

// Looks at the ASCII letters only; accented letters of code page 437 do not count.
bool hasLowerCase(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Works in passes: read the records, then check their number, each record and the end of the file.
// A failed read does not stop the later passes, so the records before it are still checked. count
// receives the number of records read whole.
std::vector<Finding> checkBytes(const std::string& bytes, std::size_t& count) {
  std::vector<Finding> findings;
  std::vector<ReadRecord> records;
  LineCounter lines(bytes);
  oac::DataFileReader reader(bytes);
  bool failed = false;
  try {
    while (!reader.atEndOfData()) {
      ReadRecord read;
      read.start = reader.position();
      // A failure in here leaves the loop before push_back, so records holds complete records
      // only.
      reader.readRecordInto(read.record, &read.numberTexts);
      read.end = reader.position();
      records.push_back(std::move(read));
    }
  } catch (const oac::FatalFailure& failure) {
    // The record that failed is not in the list, hence the added 1: after three whole records the
    // message names record 4. The position is the start of the item that failed.
    failed = true;
    findings.push_back({lines.lineOf(reader.itemStart()),
                        "a load ends with \"" + std::string(oac::failureMessage(failure.code)) +
                            "\" at byte " + std::to_string(reader.itemStart()) + ", in record " +
                            std::to_string(records.size() + 1)});
  }
  count = records.size();

  // A full table is allowed. Counting from 0, index kTableRows is the first record that does not
  // fit, and the condition ensures that it exists.
  if (records.size() > static_cast<std::size_t>(oac::kTableRows))
    findings.push_back({lines.lineOf(records[oac::kTableRows].start),
                        "more than 200 records: a load ends here with \"" +
                            std::string(oac::failureMessage(oac::FailureCode::TooManyRecords)) +
                            "\""});

  std::map<std::string, std::size_t> firstWithOac;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ReadRecord& read = records[i];
    const std::size_t line = lines.lineOf(read.start);
    const std::string which =
        "record " + std::to_string(i + 1) + " (OAC " + quotedOac(read.record) + "): ";
    // emplace keeps an existing entry, so each repeat names the first holder: if records 2, 5 and
    // 7 share an OAC, both 5 and 7 point to record 2.
    const auto [first, isNew] = firstWithOac.emplace(read.record.oac, i + 1);
    if (!isNew)
      findings.push_back({line, which + "the same OAC as record " + std::to_string(first->second)});
    if (hasLowerCase(read.record.oac))
      findings.push_back({line, which + "the OAC is not in capitals"});
    for (const std::string& difference : savedFormDifferences(
             read, std::string_view(bytes).substr(read.start, read.end - read.start)))
      findings.push_back({line, which + difference});
  }

  // Only a read that ended normally leaves the reader at the end of the data; after a failure its
  // position says nothing about the end mark.
  if (!failed) {
    const std::size_t end = reader.position();
    if (end >= bytes.size()) {
      findings.push_back(
          {lines.lineOf(end), "no end mark (1Ah) after the last record; a save adds one"});
    } else if (bytes[end] == oac::kEndOfFile) {
      // Zero bytes after the mark are accepted as filler; one other byte among them is enough for
      // a finding.
      const std::string_view after = std::string_view(bytes).substr(end + 1);
      if (after.find_first_not_of('\0') != std::string_view::npos)
        findings.push_back(
            {lines.lineOf(end), std::to_string(after.size()) +
                                             " bytes after the end mark (1Ah) are not zero "
                                             "filler; a save drops them"});
    }
  }
  // Needed because the load failure and the surplus of records are added before the findings on
  // earlier lines. A stable sort keeps findings on the same line in the order they were made.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace

int checkCommand(const std::vector<std::string>& arguments, CommandOutput& output) {
  const CommandLine line = readCommandLine(arguments, {});
  const CommandUsage usage{"check", checkUsage(), output};
  // Help is answered before a faulty option or a missing file is complained about.
  if (line.has("help")) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  if (line.operands.empty()) return usage.wrong("wants at least one FILE.OAC");
  // Changes only when a file has a problem, so a later file with nothing to report does not hide
  // an earlier one.
  int status = kExitOk;
  for (const std::string& file : line.operands) {
    std::string bytes;
    std::string error;
    if (!readInputFile(file, bytes, error)) {
      // A file that can't be read does not end the run; the remaining files are still checked.
      status = dataProblem(output, error);
      continue;
    }
    std::size_t count = 0;
    const std::vector<Finding> findings = checkBytes(bytes, count);
    output.out += file + ": " + std::to_string(count) + (count == 1 ? " record" : " records") +
                  (findings.empty() ? ", nothing to report\n" : "\n");
    for (const Finding& finding : findings)
      output.out += file + ":" + std::to_string(finding.line) + ": " + finding.what + "\n";
    if (!findings.empty()) status = kExitDataProblem;
  }
  return status;
}

}  // namespace cli

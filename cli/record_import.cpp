/*
 * Turns CSV text into records, or into a list of problems sorted by line. The header row decides
 * which column feeds which field, in whatever order the columns stand; each later row is then
 * converted field by field through textOf or numberOf. Problems are gathered instead of stopping
 * at the first, so one run shows as many as it can. The result is all or nothing: a single problem
 * leaves no records.
 */
#include "cli/record_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "cli/csv.h"
#include "cli/messages.h"
#include "cli/record_fields.h"
#include "commands/stored_text_checks.h"
#include "console/input_items.h"
#include "console/line_editor.h"
#include "console/number_text.h"
#include "host/cp437.h"
#include "host/dos_name.h"

namespace cli {

namespace {

// Used for header names only; the fields of a record keep their spaces.
std::string trimmed(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The field in code page 437, or what is wrong with it.
std::optional<std::string> codesOf(const std::string& utf8, std::string& problem) {
  const host::Cp437Reading reading = host::utf8ToCp437(utf8);
  if (reading.codes) return reading.codes;
  // Without codes there are two cases: an unmapped character was decoded and can be named, or the
  // bytes were not UTF-8 and only the position is known. badAt counts from 0, the message from 1.
  if (!reading.unmapped) {
    problem = "not UTF-8 at character " + std::to_string(reading.badAt + 1);
  } else if (*reading.unmapped < 0x20 || *reading.unmapped == 0x7F) {
    problem = "holds the control character " + codePoint(*reading.unmapped);
  } else {
    problem = "the character " + codePoint(*reading.unmapped) + " has no code page 437 code";
  }
  return std::nullopt;
}

// A text field: mapped to code page 437 and checked as a typed field is.
std::optional<std::string> textOf(const std::string& utf8, std::string& problem) {
  auto codes = codesOf(utf8, problem);
  if (!codes) return std::nullopt;
  if (const auto stored = oac::storedTextProblem(*codes)) {
    problem = storedTextProblemText(*stored);
    return std::nullopt;
  }
  return codes;
}

// A number field: read as a prompt for a number reads its line.
std::optional<oac::Single> numberOf(const std::string& utf8, std::string& problem) {
  auto codes = codesOf(utf8, problem);
  if (!codes) return std::nullopt;
  // Tested before the line is split, because a longer text could not have been typed at the prompt
  // this imitates.
  if (codes->size() > oac::kLineLimit) {
    problem = "longer than a typed line (255 characters)";
    return std::nullopt;
  }
  const oac::SplitResult split = oac::splitLine(*codes, {oac::ItemKind::Number});
  if (split.outcome == oac::ItemVerdict::Overflow) {
    problem = "Overflow";
    return std::nullopt;
  }
  if (split.outcome != oac::ItemVerdict::Accept) {
    problem = "not a number";
    return std::nullopt;
  }
  const oac::InputItem& item = split.items.front();
  // A number can be accepted as typed and still fail when the text it would be saved as is read
  // again. Such a value is refused here, before it gets into a data file.
  if (oac::checkStoredNumber(item) != oac::ItemVerdict::Accept) {
    problem =
        "Overflow: saved as " + oac::numberFileText(item.number) + ", which does not read back";
    return std::nullopt;
  }
  return item.number;
}

}  // namespace

ImportResult recordsFromCsv(std::string_view csv) {
  ImportResult result;
  const CsvTable table = readCsv(csv);
  for (const CsvProblem& problem : table.problems)
    result.problems.push_back({problem.line, problem.what});

  if (table.rows.empty()) {
    // When the reader has already noted a problem, that one explains the missing rows and no
    // second message is added.
    if (table.problems.empty()) result.problems.push_back({1, "no header row"});
    return result;
  }

  // Each field's column, found by its name in any case.
  const CsvRow& header = table.rows.front();
  // Indexed by field, holding the column: a header starting OWNER,OAC gives columnOf[5] = 0 and
  // columnOf[0] = 1. An empty entry means the column has not been seen.
  std::array<std::optional<std::size_t>, kRecordFields.size()> columnOf;
  for (std::size_t column = 0; column < header.fields.size(); ++column) {
    // The trimmed name in capitals is compared, so " County " finds COUNTY, while the message for
    // an unknown column shows the header as it was written.
    const std::string name = host::capitals(trimmed(header.fields[column]));
    const auto field = std::find_if(kRecordFields.begin(), kRecordFields.end(),
                                    [&](const RecordField& f) { return name == f.name; });
    if (field == kRecordFields.end()) {
      result.problems.push_back(
          {header.line, "unknown column \"" + shownInMessage(header.fields[column]) + "\""});
      continue;
    }
    auto& place = columnOf[static_cast<std::size_t>(field - kRecordFields.begin())];
    if (place)
      result.problems.push_back(
          {header.line, std::string("column ") + field->name + " given twice"});
    place = column;
  }
  for (std::size_t f = 0; f < kRecordFields.size(); ++f)
    if (!columnOf[f])
      result.problems.push_back({header.line, std::string("no column ") + kRecordFields[f].name});
  // A missing, unknown or repeated column has been noted on the header's line. When there is no
  // such problem, each entry of columnOf is set, which the conversion below relies on.
  const bool headerGood =
      std::none_of(result.problems.begin(), result.problems.end(),
                   [&](const ImportProblem& p) { return p.line == header.line; });

  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const CsvRow& row = table.rows[r];
    // Row 0 is the header, so r is also the number of the record. Testing for equality reports the
    // excess once, at the first record too many, and not again for each row after it.
    if (r == oac::kTableRows + 1)
      result.problems.push_back({row.line, "more than 200 records: the tables hold 200"});
    // Past this test a column found in the header is also a valid index into the row's fields and
    // fieldLines.
    if (row.fields.size() != header.fields.size()) {
      result.problems.push_back({row.line, std::to_string(row.fields.size()) +
                                               " fields, the header has " +
                                               std::to_string(header.fields.size())});
      continue;
    }
    // With a bad header the rows are only checked for their number of fields, since their values
    // cannot be assigned to fields.
    if (!headerGood) continue;
    oac::Record record;
    bool good = true;
    for (std::size_t f = 0; f < kRecordFields.size(); ++f) {
      const RecordField& field = kRecordFields[f];
      const std::size_t column = *columnOf[f];
      const std::string& value = row.fields[column];
      // Empty as long as the conversion works. textOf and numberOf set it whenever they return no
      // value, so it alone decides whether the field was good.
      std::string problem;
      if (field.text) {
        if (auto text = textOf(value, problem)) record.*(field.text) = std::move(*text);
      } else {
        if (auto number = numberOf(value, problem)) record.*(field.number) = *number;
      }
      if (!problem.empty()) {
        result.problems.push_back(
            {row.fieldLines[column], std::string(field.name) + ": " + problem});
        // The other fields are still checked, so one row can report several problems.
        good = false;
      }
    }
    if (good) result.records.push_back(std::move(record));
  }
  // The CSV reader's problems were added first, ahead of those found here, so sorting brings them
  // together by line. A stable sort keeps problems of the same line in the order they were found.
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
  // Good rows are given up as well, so a caller cannot save part of a file by mistake.
  if (!result.problems.empty()) result.records.clear();
  return result;
}

}  // namespace cli

/*
 * Turns records into one CSV or JSON text. Both forms walk kRecordFields, so names and order come
 * from that one table, and the member pointer that is set in an entry tells a text field from a
 * number. Texts are converted from code page 437 to UTF-8; numbers take the data file's own text
 * in CSV and the shortest exact text in JSON.
 */
#include "cli/record_export.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/csv.h"
#include "cli/record_fields.h"
#include "console/number_text.h"
#include "host/cp437.h"

namespace cli {

std::string recordsAsCsv(const std::vector<oac::Record>& records) {
  std::string out;
  std::vector<std::string> row;
  for (const RecordField& field : kRecordFields) row.emplace_back(field.name);
  appendCsvRow(out, row);
  for (const oac::Record& record : records) {
    // The same vector serves the header and every record, so it has to be emptied before each row.
    row.clear();
    for (const RecordField& field : kRecordFields)
      row.push_back(field.text ? host::cp437ToUtf8(record.*(field.text))
                               : oac::numberFileText(record.*(field.number)));
    appendCsvRow(out, row);
  }
  return out;
}

std::string jsonNumber(oac::Single number) {
  char digits[64];
  const double value = number.value();
  // Below 2^-126 a single keeps 24 bits where a float has fewer, so the
  // float's shortest text could stand for a neighbour: the double's keeps all.
  const auto result = std::fabs(value) >= static_cast<double>(FLT_MIN)
                          ? std::to_chars(digits, digits + sizeof digits, static_cast<float>(value))
                          : std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating NUL, so the end has to come from result.ptr.
  return std::string(digits, result.ptr);
}

namespace {

void appendJsonString(std::string& out, const std::string& utf8) {
  out.push_back('"');
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out.append(escape);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

std::string recordsAsJson(const std::vector<oac::Record>& records) {
  std::string out = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The separator is written before an object, not after it, because JSON allows no comma after
    // the last one.
    out.append(i == 0 ? "\n  {" : ",\n  {");
    bool first = true;
    for (const RecordField& field : kRecordFields) {
      if (!first) out.append(", ");
      first = false;
      appendJsonString(out, field.name);
      out.append(": ");
      if (field.text)
        appendJsonString(out, host::cp437ToUtf8(records[i].*(field.text)));
      else
        out.append(jsonNumber(records[i].*(field.number)));
    }
    out.push_back('}');
  }
  // No records give "[]" on one line.
  out.append(records.empty() ? "]\n" : "\n]\n");
  return out;
}

}  // namespace cli

/*
 * Writes rows of fields as CSV text and reads such text back into rows and problems. The reader is
 * a single cursor over the bytes: readAll skips empty lines and hands the rest to readRow, which
 * takes one field after another, quoted or bare, until a line end or the end of the input. The
 * cursor and the line counter move together, so each row, field and problem can carry the line it
 * began on.
 */
#include "cli/csv.h"

namespace cli {

namespace {

bool needsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Quotes only where needed: the text a"b becomes "a""b", while plain ab goes out as it is.
void appendField(std::string& out, std::string_view text) {
  if (!needsQuotes(text)) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// Reads the bytes one row at a time; every problem is noted with its line and
// the reading goes on at the next row.
class CsvReader {
 public:
  explicit CsvReader(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.starts_with("\xEF\xBB\xBF")) at_ = 3;
  }

  // Moves the table out, so a reader serves one call only.
  CsvTable readAll() {
    while (at_ < bytes_.size()) {
      if (atLineEnd()) {
        passLineEnd();  // an empty line holds no row
        continue;
      }
      readRow();
    }
    return std::move(table_);
  }

 private:
  // A CR counts as a line end only with an LF right after it; alone it is ordinary text of the
  // field. The caller has to make sure that at_ is inside the input.
  bool atLineEnd() const {
    return bytes_[at_] == '\n' ||
           (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n');
  }
  // To be called only where atLineEnd() holds: it steps over the CR without looking at what
  // follows.
  void passLineEnd() {
    if (bytes_[at_] == '\r') ++at_;
    ++at_;
    ++line_;
  }
  void problem(std::size_t line, std::string what) {
    table_.problems.push_back({line, std::move(what)});
  }

  void readRow() {
    CsvRow row;
    row.line = line_;
    bool good = true;
    for (;;) {
      row.fieldLines.push_back(line_);
      std::string field;
      if (at_ < bytes_.size() && bytes_[at_] == '"') {
        // The row in progress is dropped with its earlier fields. The cursor is at the end by now,
        // so readAll stops too.
        if (!readQuoted(field)) return;  // unclosed: the rest of the input is gone
        if (at_ < bytes_.size() && bytes_[at_] != ',' && !atLineEnd()) {
          problem(line_,
                  "text after the closing quote of field " + std::to_string(row.fields.size() + 1));
          // The row will not be kept, but its remaining fields are still read, so that further
          // problems are noted and the cursor ends up at the next row.
          good = false;
          skipToFieldEnd();
        }
      } else {
        readBare(field);
      }
      row.fields.push_back(std::move(field));
      // Tested after the field is stored, so "a," at the end of the input gives two fields, the
      // second one empty.
      if (at_ >= bytes_.size()) break;
      if (bytes_[at_] == ',') {
        ++at_;
        continue;
      }
      passLineEnd();
      break;
    }
    if (good) table_.rows.push_back(std::move(row));
  }

  // After the opening quote up to the closing one; a doubled quote is one quote.
  bool readQuoted(std::string& field) {
    const std::size_t opened = line_;
    ++at_;
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_++];
      if (c == '"') {
        if (at_ < bytes_.size() && bytes_[at_] == '"') {
          field.push_back('"');
          ++at_;
          continue;
        }
        return true;
      }
      // Counting the LF alone makes a CR LF inside quotes one line.
      if (c == '\n') ++line_;
      field.push_back(c);
    }
    problem(opened, "a quoted field is never closed");
    return false;
  }

  void readBare(std::string& field) {
    while (at_ < bytes_.size() && bytes_[at_] != ',' && !atLineEnd())
      field.push_back(bytes_[at_++]);
  }

  void skipToFieldEnd() {
    while (at_ < bytes_.size() && bytes_[at_] != ',' && !atLineEnd()) ++at_;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  CsvTable table_;
};

}  // namespace

void appendCsvRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(',');
    appendField(out, fields[i]);
  }
  out.append("\r\n");
}

CsvTable readCsv(std::string_view bytes) { return CsvReader(bytes).readAll(); }

}  // namespace cli

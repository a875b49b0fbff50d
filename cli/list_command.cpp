/*
 * Runs the list command by driving the program's own listing code without a terminal. The records
 * are loaded, placed in the tables of a headless program and listed to its printer, whose port
 * keeps the bytes; these become the command's output. With --where, a search fills the hits first
 * and the listing shows those instead of all records. The --where text is checked before the file
 * is read, so a mistake in it is answered as wrong usage.
 */
#include "cli/subcommands.h"

#include "cli/command_line.h"
#include "cli/data_file_input.h"
#include "cli/headless_program.h"
#include "commands/list_all_records.h"
#include "commands/search_records.h"
#include "console/failures.h"
#include "host/cp437.h"
#include "host/dos_name.h"
#include "host/print_encoding.h"
#include "store/data_file_reader.h"

namespace cli {

namespace {

// A headless program whose tables hold the records, as after a load.
std::unique_ptr<HeadlessProgram> headlessProgramWith(std::vector<oac::Record> records) {
  // Built on the heap and handed over by pointer, so console and program stay beside the very
  // members they were constructed with.
  auto headless = std::make_unique<HeadlessProgram>();
  oac::placeLoadedRecords(headless->program.tables, std::move(records));
  return headless;
}

}  // namespace

int listCommand(const std::vector<std::string>& arguments, CommandOutput& output) {
  const CommandLine line = readCommandLine(arguments, {{"where", 'w', true}, {"raw", 0, false}});
  const CommandUsage usage{"list", listUsage(), output};
  if (line.has("help")) return usage.help();
  if (!line.error.empty()) return usage.wrong(line.error);
  if (line.operands.size() != 1) return usage.wrong("wants one FILE.OAC");

  const oac::SearchField* field = nullptr;
  std::string searchValue;
  if (line.has("where")) {
    const std::string& where = line.options.at("where");
    // The first equals sign divides name and text: "county=A=B" searches COUNTY for "A=B", and
    // "county=" searches it for an empty text.
    const auto equals = where.find('=');
    const std::string name =
        host::capitals(where.substr(0, equals == std::string::npos ? where.size() : equals));
    // A missing equals sign is treated as an unknown field, so both get the same message.
    field = equals == std::string::npos ? nullptr : oac::searchFieldNamed(name);
    if (field == nullptr)
      return usage.wrong("--where wants FIELD=TEXT, FIELD one of OAC, COUNTY, STATE, BASIN, PROSPECT");
    // The records hold their texts in code page 437, so the text to search for has to be in the
    // same codes.
    const host::Cp437Reading value = host::utf8ToCp437(where.substr(equals + 1));
    if (!value.codes)
      return usage.wrong("--where: the text has a character without a code page 437 code");
    searchValue = *value.codes;
  }

  std::string error;
  auto records = loadDataFile(line.operands.front(), error);
  if (!records) return dataProblem(output, error);
  const auto headless = headlessProgramWith(std::move(*records));
  oac::Program& program = headless->program;
  try {
    if (field != nullptr) {
      program.tables.hitCount = 0;
      // The search and the listing share the program's state: the hits are not returned here, so
      // the two calls have to run on the same program and in this order.
      oac::findHits(program, *field, searchValue);
      oac::listResults(program, oac::Destination::Printer);
    } else {
      oac::listAllRecords(program, oac::Destination::Printer);
    }
  } catch (const oac::FatalFailure& failure) {
    // What was printed before the failure stays in the printer port and is not passed on, so the
    // output holds either a whole listing or none.
    return dataProblem(output, line.operands.front() + ": " +
                                   std::string(oac::failureMessage(failure.code)) +
                                   " in the totals");
  }
  // --raw gives the printer's bytes just as they were sent; otherwise they are turned into UTF-8
  // text.
  output.out =
      line.has("raw") ? headless->printer.bytes : host::printerBytesAsUtf8(headless->printer.bytes);
  return kExitOk;
}

}  // namespace cli

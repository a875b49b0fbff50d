#pragma once
// One object owns the whole run's state: the tables and counters, the console,
// the drive and the file names, and the disk. Commands are functions over it.

#include <memory>
#include <string>

#include "console/console.h"
#include "host/disk.h"
#include "store/record_tables.h"

namespace oac {

struct Program {
  Program(Console& console, host::Disk& disk) : console(console), disk(disk) {}

  Console& console;
  host::Disk& disk;
  RecordTables tables;

  std::string driveLetter;  // the key text pressed at "DEFAULT DRIVE"
  std::string fileName;     // as typed, without drive and extension
  std::string dataPath;     // driveLetter ":" fileName ".OAC"

  // Records added, edited or deleted since the last load or save.
  bool unsavedChanges = false;
  // The data file the tables were last loaded from or saved to; the rescue of
  // unsaved changes goes beside it.
  std::string loadedDataPath;
  // Where a crash's rescue goes for that file (store/crash_rescue_writer).
  host::CrashRescuePlaces crashRescuePlaces;
  // That file as the disk holds it between its load and its save.
  std::unique_ptr<host::HeldFile> heldFile;
  // True while the adding command runs: its new records stand only in the
  // entry table, rows 1..recordCount-1.
  bool addingRecords = false;
};

}  // namespace oac

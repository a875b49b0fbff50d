/*
 * Raises the program's ends as exceptions and writes the report that belongs to each.
 * reportFailure packs the code with a hash of its call site, and writeFailureReport later prints
 * both. The writers put their text into the screen model and must finish with present to hand it
 * to the display.
 */
#include "console/failures.h"

#include <cstdio>
#include <string_view>

#include "console/console.h"

namespace oac {

std::string_view failureMessage(FailureCode code) {
  // There is no default case, so a compiler can warn about a code without a text; the return below
  // answers values outside the enum.
  switch (code) {
    case FailureCode::Overflow: return "Overflow";
    case FailureCode::OutOfStringSpace: return "Out of string space";
    case FailureCode::DeviceTimeout: return "Device Timeout";
    case FailureCode::DeviceFault: return "Device Fault";
    case FailureCode::OutOfPaper: return "Out of Paper";
    case FailureCode::BadFileNumber: return "Bad file number";
    case FailureCode::FileNotFound: return "File not found";
    case FailureCode::DeviceIoError: return "Device I/O Error";
    case FailureCode::DiskFull: return "Disk full";
    case FailureCode::InputPastEnd: return "Input past end";
    case FailureCode::TooManyFiles: return "Too many files";
    case FailureCode::DeviceUnavailable: return "Device Unavailable";
    case FailureCode::DiskWriteProtect: return "Disk Write Protect";
    case FailureCode::DiskNotReady: return "Disk not Ready";
    case FailureCode::DiskMediaError: return "Disk Media Error";
    case FailureCode::TooManyRecords: return "TOO MANY RECORDS - 200 MAX";
  }
  return "Unprintable error";
}

namespace {

// The address of a call site: its file's base name and its line, hashed to 16
// bits, so that the value stays the same from build to build and each place
// that can fail shows its own.
std::uint16_t callSiteOf(const CallSite& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  // This is 32-bit FNV-1a: XOR the byte in, then multiply. Another order or constant would change
  // the addresses shown.
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : file) mix(static_cast<std::uint8_t>(c));
  std::uint32_t line = where.line();
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(line >> shift));
  // Folding lets both halves count: 0x12345678 becomes 0x1234 ^ 0x5678 = 0x444C.
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

// A helper wrapped around this call must take and pass on a CallSite, or all its callers report
// the helper's line.
void reportFailure(FailureCode code, CallSite where) {
  throw FatalFailure{code, callSiteOf(where)};
}

void endProgram() { throw NormalEnd{}; }

namespace {

std::string hex4(std::uint16_t value) {
  // Four digits and the closing NUL; 16 bits never need more, and 0x2A is padded to "002A".
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
  return digits;
}

}  // namespace

void writeFailureReport(Console& console, const FatalFailure& failure) {
  Screen& screen = console.screen();
  // The line end comes even at column 1, leaving an empty line before the message.
  screen.lineEnd();
  screen.writeText(failureMessage(failure.code));
  screen.writeText(" at address ");
  screen.writeText(hex4(kCodeSegment));
  screen.writeText(":");
  screen.writeText(hex4(failure.callSite));
  screen.lineEnd();
  screen.lineEnd();
  console.present();
}

void writeBreakReport(Console& console) {
  Screen& screen = console.screen();
  // The editor leaves the cursor behind the typed text on a break, so this puts the report below
  // it.
  screen.lineEnd();
  screen.writeText("*Break*");
  screen.lineEnd();
  console.present();
}

void writeNormalEnd(Console& console) {
  console.screen().lineEnd();
  console.present();
}

}  // namespace oac

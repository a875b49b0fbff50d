#pragma once
// Fatal failures and the program's ways to stop. Every way out of the program
// unwinds to main as one of the exception types below; main writes what the
// screen must show, restores the terminal and exits.

#include <cstdint>
#include "console/call_site.h"
#include <string_view>

namespace oac {

class Console;

enum class FailureCode : int {
  Overflow = 6,
  OutOfStringSpace = 14,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNumber = 52,
  FileNotFound = 53,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEnd = 62,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  DiskWriteProtect = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  // Our own: a data file holding more records than the tables can take.
  TooManyRecords = 200,
};

// The message text of a code, character for character.
std::string_view failureMessage(FailureCode code);

// Thrown by reportFailure; carries the code and the address of its call site.
struct FatalFailure {
  FailureCode code;
  std::uint16_t callSite;  // the second group of the address text
};

// Thrown when the break key (code 3) is taken while a line is typed.
struct BreakKeyEnd {};

// Thrown by endProgram.
struct NormalEnd {};

// Ends the program with the failure's report. Each call site gets its own address.
[[noreturn]] void reportFailure(FailureCode code,
                                CallSite where = CallSite::current());

// The user's own end of the program: the "N" at the continue question.
[[noreturn]] void endProgram();

// The first group of every address text: fixed for the whole run.
inline constexpr std::uint16_t kCodeSegment = 0x1B3F;

// What each way out writes on the screen before the terminal is restored.
void writeFailureReport(Console& console, const FatalFailure& failure);
void writeBreakReport(Console& console);
void writeNormalEnd(Console& console);

// Exit statuses of the process.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBreak = 130;

}  // namespace oac

/*
 * Each listing gets a child process of its own, and the way that process reads and ends becomes
 * the printer status. openListing starts it and hands out its input; closeListing waits for the
 * reading, closes the input, waits for the end and drops job_. The text in detail_ outlives the
 * job, until openListing clears it for the next listing.
 */
#include "host/command_printer_port.h"

#include <cstring>

#include "host/print_encoding.h"
#include "host/stop_signals.h"

namespace host {
namespace {

// Cuts to tenths without rounding: 3000 ms gives "3 s", 1250 ms gives 12 tenths and so "1.2 s".
std::string seconds(std::chrono::milliseconds limit) {
  const auto tenths = limit.count() / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  text += " s";
  return text;
}

}  // namespace

CommandPrinterPort::CommandPrinterPort(std::vector<std::string> words, Encoding encoding,
                                       std::chrono::milliseconds timeLimit)
    : ListingPrinterPort(timeLimit), words_(std::move(words)), encoding_(encoding) {}

// Done here and not left to the base destructor, by which time job_ is gone and virtual calls no
// longer reach this class.
CommandPrinterPort::~CommandPrinterPort() { closeAtTheEnd(); }

void CommandPrinterPort::describe(const std::string& what) {
  std::string command;
  for (const std::string& word : words_) command += (command.empty() ? "" : " ") + word;
  detail_ = "print command \"" + command + "\" " + what;
  if (job_) {
    const std::string errors = job_->errors();
    if (!errors.empty()) detail_ += ": " + errors;
  }
}

PrinterStatus CommandPrinterPort::openListing(int& fd) {
  detail_.clear();
  job_.emplace(words_);
  if (!job_->started()) {
    const int error = job_->startError();
    job_.reset();
    describe(std::string("cannot be started: ") + std::strerror(error));
    return PrinterStatus::NoPort;
  }
  fd = job_->input();
  return PrinterStatus::Ready;
}

void CommandPrinterPort::encode(std::string& line) const {
  if (encoding_ == Encoding::Utf8) line = printerBytesAsUtf8(line);
}

PrinterStatus CommandPrinterPort::waitUntilRead() {
  using Clock = std::chrono::steady_clock;
  int left = job_->unread();
  // The limit runs from the last progress, not from the start: at 30 s, a command that takes some
  // bytes every 20 s goes on without a time-out.
  auto deadline = Clock::now() + timeLimit();
  while (left > 0 && !job_->ended()) {
    if (pendingStopSignal() != 0) return PrinterStatus::Timeout;
    const auto now = Clock::now();
    if (now >= deadline) return PrinterStatus::Timeout;
    job_->waitForEnd(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                              std::chrono::milliseconds(5)));
    const int unread = job_->unread();
    if (unread < left) deadline = Clock::now() + timeLimit();  // it reads on
    left = unread;
  }
  return PrinterStatus::Ready;
}

PrinterStatus CommandPrinterPort::closeListing(int /*fd: the job's input*/, PrinterStatus status) {
  if (status == PrinterStatus::Ready) {
    status = waitUntilRead();
    // waitUntilRead also returns Ready when the command has ended, so bytes left unread are what
    // tells the fault.
    if (status == PrinterStatus::Ready && job_->ended() && job_->unread() > 0) {
      status = PrinterStatus::Fault;
      describe("ended (" + job_->endText() + ") without reading the whole listing");
    }
  }
  if (status == PrinterStatus::Timeout) {
    job_->kill();
    describe("took nothing for " + seconds(timeLimit()));
  }
  // This gives the command its end of input. It must come before waitForEnd, or a command that
  // reads to the end would wait until the limit.
  job_->closeInput();
  if (status == PrinterStatus::Ready || status == PrinterStatus::Fault) {
    if (!job_->waitForEnd(timeLimit())) {
      job_->kill();
      if (detail_.empty())
        describe("did not end within " + seconds(timeLimit()) + " of the listing's end");
      status = PrinterStatus::Timeout;
    } else if (!job_->succeeded()) {
      if (detail_.empty()) describe("ended with " + job_->endText());
      status = PrinterStatus::Fault;
    } else if (status == PrinterStatus::Fault && detail_.empty()) {
      // A successful exit does not clear a fault that came in with the status.
      describe("stopped reading the listing");
    }
  }
  if (pendingStopSignal() != 0) {
    // Told to stop while waiting: the job is ended, and the stop is no
    // printer failure to tell about.
    job_->kill();
    detail_.clear();
  }
  job_.reset();
  return status;
}

}  // namespace host

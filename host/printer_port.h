#pragma once
// The parallel printer: takes one byte at a time and answers with a status.
// The bytes of one listing form one job: the port begins it at the listing's
// first byte and ends it when the listing has been printed.

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

enum class PrinterStatus {
  Ready,
  OutOfPaper,  // out of paper, together with an error
  Fault,       // the printer reports an error
  Timeout,     // the byte was not taken within the time limit
  NoPort,      // the machine has no printer port at all
  TooManyFiles,  // no file descriptor left to reach the printer with
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual PrinterStatus send(std::uint8_t byte) = 0;
  // Many bytes, as if sent one by one: on a failure, taken tells which byte's
  // send answered it (the bytes before it are printed). A port may take them
  // all with one system call.
  virtual PrinterStatus sendBytes(std::string_view bytes, std::size_t& taken) {
    for (taken = 0; taken < bytes.size(); ++taken)
      if (const PrinterStatus status = send(static_cast<std::uint8_t>(bytes[taken]));
          status != PrinterStatus::Ready)
        return status;
    return PrinterStatus::Ready;
  }
  // The listing has been printed: whatever the port still holds goes out and
  // the job is finished. Called before the menu comes back.
  virtual PrinterStatus endListing() { return PrinterStatus::Ready; }
  // What the host said about the last failure (the print command's errors),
  // for the user once the terminal is given back; empty when nothing.
  virtual std::string failureDetail() const { return {}; }
};

}  // namespace host

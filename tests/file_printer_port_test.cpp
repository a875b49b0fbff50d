#include "host/file_printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <thread>

#include "host/key_source.h"
#include "host/stop_signals.h"
#include "tests/support/send_all.h"
#include "tests/support/stop_from_outside.h"
#include "tests/support/temp_folder.h"

namespace {

using host::FilePrinterPort;
using host::PrinterStatus;
using oac::testing::sendAll;
using oac::testing::TempFolder;

TEST(FilePrinterPort, AppendsToTheFile) {
  TempFolder folder;
  folder.write("LPT1.TXT", "OLD\r\n");
  {
    FilePrinterPort port(folder.path() / "LPT1.TXT");
    EXPECT_EQ(sendAll(port, "LINE 1\r\nLINE 2\r\n"), PrinterStatus::Ready);
    EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
  }
  EXPECT_EQ(folder.read("LPT1.TXT"), "OLD\r\nLINE 1\r\nLINE 2\r\n");
}

TEST(FilePrinterPort, CreatesTheFileOnlyAtTheFirstByte) {
  TempFolder folder;
  const auto path = folder.path() / "LPT1.TXT";
  FilePrinterPort port(path);
  EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(port.send('A'), PrinterStatus::Ready);
  ASSERT_TRUE(std::filesystem::exists(path));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777 & ~0644, 0u);
}

TEST(FilePrinterPort, EachLineIsInTheFileAtItsLineFeed) {
  TempFolder folder;
  FilePrinterPort port(folder.path() / "LPT1.TXT");
  EXPECT_EQ(sendAll(port, "FIRST\r\nSECO"), PrinterStatus::Ready);
  EXPECT_EQ(folder.read("LPT1.TXT"), "FIRST\r\n");
  EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
  EXPECT_EQ(folder.read("LPT1.TXT"), "FIRST\r\nSECO");
  EXPECT_EQ(sendAll(port, "ND\r\n"), PrinterStatus::Ready);
  EXPECT_EQ(folder.read("LPT1.TXT"), "FIRST\r\nSECOND\r\n");
}

// Between two listings the file is deleted, or moved away as a log rotation
// does: the second listing is in a new file of the same name.
TEST(FilePrinterPort, EachListingOpensTheFileAnew) {
  for (const bool rotate : {false, true}) {
    TempFolder folder;
    const auto path = folder.path() / "LPT1.TXT";
    FilePrinterPort port(path);
    EXPECT_EQ(sendAll(port, "FIRST LISTING\r\n"), PrinterStatus::Ready);
    EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
    if (rotate)
      std::filesystem::rename(path, folder.path() / "LPT1.TXT.1");
    else
      std::filesystem::remove(path);
    EXPECT_EQ(sendAll(port, "SECOND LISTING\r\n"), PrinterStatus::Ready);
    EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
    EXPECT_EQ(folder.read("LPT1.TXT"), "SECOND LISTING\r\n") << "rotated: " << rotate;
    if (rotate) {
      EXPECT_EQ(folder.read("LPT1.TXT.1"), "FIRST LISTING\r\n");
    }
  }
}

// The port holds no descriptor between listings.
TEST(FilePrinterPort, TheFileIsClosedWhenTheListingEnds) {
  TempFolder folder;
  const auto path = folder.path() / "LPT1.TXT";
  FilePrinterPort port(path);
  auto openCount = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ignored;
      if (std::filesystem::read_symlink(entry.path(), ignored) == path) ++count;
    }
    return count;
  };
  EXPECT_EQ(sendAll(port, "LINE\r\n"), PrinterStatus::Ready);
  EXPECT_EQ(openCount(), 1);
  EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
  EXPECT_EQ(openCount(), 0);
}

TEST(FilePrinterPort, NoPortAnswersEveryByteWithNoPort) {
  FilePrinterPort port(std::nullopt);
  EXPECT_EQ(port.send('A'), PrinterStatus::NoPort);
  EXPECT_EQ(port.send('\n'), PrinterStatus::NoPort);
  EXPECT_EQ(port.endListing(), PrinterStatus::Ready);
}

TEST(FilePrinterPort, AFullDeviceIsOutOfPaper) {
  FilePrinterPort port(std::filesystem::path("/dev/full"));
  EXPECT_EQ(port.send('A'), PrinterStatus::Ready);  // held until the line ends
  EXPECT_EQ(port.send('\n'), PrinterStatus::OutOfPaper);
}

// Bytes handed over together go out as byte by byte would: all in the file,
// or, on a failure, the answer of the byte whose send would have failed (the
// line feed that ends the line not written) and the lines before it kept.
TEST(FilePrinterPort, BytesHandedOverTogetherAnswerAsOneByOne) {
  TempFolder folder;
  const std::string bytes = "FIRST\r\nSECOND\r\n";
  FilePrinterPort file(folder.path() / "LPT1.TXT");
  std::size_t taken = 99;
  EXPECT_EQ(file.sendBytes(bytes, taken), PrinterStatus::Ready);
  EXPECT_EQ(taken, bytes.size());
  EXPECT_EQ(file.endListing(), PrinterStatus::Ready);
  EXPECT_EQ(folder.read("LPT1.TXT"), bytes);

  FilePrinterPort full(std::filesystem::path("/dev/full"));
  EXPECT_EQ(full.sendBytes(bytes, taken), PrinterStatus::OutOfPaper);
  EXPECT_EQ(taken, bytes.find('\n'));
  FilePrinterPort none(std::nullopt);
  EXPECT_EQ(none.sendBytes(bytes, taken), PrinterStatus::NoPort);
  EXPECT_EQ(taken, 0u);
}

// A reader that takes the first line and then nothing: the time-out belongs to
// the end of the line that did not go out whole.
TEST(FilePrinterPort, BytesHandedOverTogetherTimeOutAtTheLineNotTaken) {
  TempFolder folder;
  const auto fifo = folder.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
  const int pipeSize = fcntl(reader, F_GETPIPE_SZ);
  std::string bytes;
  while (static_cast<int>(bytes.size()) < 3 * pipeSize) bytes += "A LINE OF THE LISTING\r\n";
  FilePrinterPort port(fifo, std::chrono::milliseconds(50));
  std::size_t taken = 0;
  EXPECT_EQ(port.sendBytes(bytes, taken), PrinterStatus::Timeout);
  ::close(reader);
  // The pipe held its size; the line feed that ends the line cut there answers.
  EXPECT_EQ(taken, bytes.find('\n', static_cast<std::size_t>(pipeSize)));
}

TEST(FilePrinterPort, APathThatCannotBeOpenedIsAFault) {
  TempFolder folder;
  FilePrinterPort missingFolder(folder.path() / "no such folder" / "LPT1.TXT");
  EXPECT_EQ(missingFolder.send('A'), PrinterStatus::Fault);
  FilePrinterPort aFolder(folder.path());
  EXPECT_EQ(aFolder.send('A'), PrinterStatus::Fault);
}

// In a child whose limit of open files is already reached.
TEST(FilePrinterPort, NoDescriptorLeftIsTooManyFiles) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs descriptors of its own in the child";
#endif
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FilePrinterPort port(folder.path() / "LPT1.TXT");
    const int next = ::dup(0);
    ::close(next);
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(100);
    ::_exit(port.send('A') == PrinterStatus::TooManyFiles ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FilePrinterPort, AFifoWhoseReaderWentAwayIsAFault) {
  TempFolder folder;
  const auto fifo = folder.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinterPort port(fifo);
  EXPECT_EQ(sendAll(port, "LINE\r\n"), PrinterStatus::Ready);
  ::close(reader);
  // The broken pipe is reported, not the process ended by SIGPIPE.
  EXPECT_EQ(sendAll(port, "LINE\r\n"), PrinterStatus::Fault);
}

TEST(FilePrinterPort, AFifoNobodyReadsIsATimeout) {
  TempFolder folder;
  const auto fifo = folder.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FilePrinterPort port(fifo, std::chrono::milliseconds(50));
  EXPECT_EQ(port.send('A'), PrinterStatus::Timeout);
}

// A stop from outside while the port waits for a reader: the wait gives up.
TEST(FilePrinterPort, AStopWhileWaitingForTheDeviceEndsTheWait) {
  TempFolder folder;
  const auto fifo = folder.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  host::catchStopSignals();
  FilePrinterPort port(fifo, std::chrono::seconds(20));
  std::thread outside = oac::testing::stopFromOutsideAfter(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(port.send('A'), host::StopSignal);
  outside.join();
  host::releaseStopSignals();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(FilePrinterPort, AFifoWhoseReaderStopsReadingIsATimeout) {
  TempFolder folder;
  const auto fifo = folder.path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinterPort port(fifo, std::chrono::milliseconds(50));
  const std::string line = std::string(78, 'X') + "\r\n";
  PrinterStatus status = PrinterStatus::Ready;
  for (int i = 0; i < 10000 && status == PrinterStatus::Ready; ++i) status = sendAll(port, line);
  EXPECT_EQ(status, PrinterStatus::Timeout);
  ::close(reader);
}

}  // namespace

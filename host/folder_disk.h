#pragma once
// The disk on the host: every drive letter is a folder. '@' and every letter not
// mapped otherwise stand for the working folder given at construction.

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "host/disk.h"

namespace host {

class FolderDisk : public Disk {
 public:
  explicit FolderDisk(std::filesystem::path currentFolder,
                      std::map<char, std::filesystem::path> drives = {});

  DiskStatus readFile(char drive, const DosName& file, std::string& bytes) override;
  using Disk::replaceFile;
  DiskStatus replaceFile(char drive, const DosName& file, ByteSource& bytes) override;
  // The held file: the folder found at the load stays open and the save works
  // only there, under the name the file had; a shared lock is held on the file
  // between load and save, an exclusive one while it is saved.
  DiskStatus loadFile(char drive, const DosName& file, std::unique_ptr<FileReader>& reader,
                      std::unique_ptr<HeldFile>& held) override;
  DiskStatus saveFile(HeldFile* held, char drive, const DosName& file, ByteSource& bytes,
                      SaveReport& report) override;
  DiskStatus findFiles(char drive, const DosName& pattern, std::vector<DosName>& found) override;
  // Beside the data file first, then in each fallback folder in turn (made
  // when missing); a rescue that lands in a fallback folder is named by its
  // full path.
  DiskStatus writeRescue(char drive, const DosName& file, std::string_view bytes,
                         std::string& writtenName) override;
  void planCrashRescue(char drive, const DosName& file, CrashRescuePlaces& places) override;
  void planHeldCrashRescue(const HeldFile* held, char drive, const DosName& file,
                           CrashRescuePlaces& places) override;
  void setRescueFallbacks(std::vector<std::filesystem::path> folders) {
    rescueFallbacks_ = std::move(folders);
  }

  // The host path a name resolves to (an existing file matched regardless of
  // case, or the name in capitals); used for the rescue file beside the data.
  std::filesystem::path hostPath(char drive, const DosName& file) const;

  // How long a load or a save waits for a lock that another program holds
  // before it goes on without it.
  void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

 private:
  std::filesystem::path folderOf(char drive) const;
  // The places of a rescue of the file whose host name is hostName.
  void planRescueOf(char drive, const std::string& hostName, CrashRescuePlaces& places) const;
  std::filesystem::path currentFolder_;
  std::map<char, std::filesystem::path> drives_;
  std::vector<std::filesystem::path> rescueFallbacks_;
  std::chrono::milliseconds lockWait_{5000};
  std::mt19937 saveNames_;  // the random part of the saves' temporary names
};

}  // namespace host

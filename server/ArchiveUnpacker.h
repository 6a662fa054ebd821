#pragma once
// Unpacks the downloaded game-data archive into the data folder. Only the 27 table files are
// taken, each as a regular file at the folder's top level; an archive with a dangerous or
// oversized entry is refused whole, and nothing is put in place unless every table was read
// completely.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class ArchiveUnpacker {
 public:
  enum class Status {
    Ok,
    NotAnArchive,   // missing, unreadable, or failing the zip consistency checks (duplicate names too)
    UnsafeEntry,    // a traversal or absolute name, a link or another special file, a folder entry that is
                    // not an empty "name/"
    MissingTable,   // a table file is not in the archive
    EntryTooLarge,  // an entry declares or yields more than the entry cap
    TotalTooLarge,  // the tables together declare or yield more than the total cap
    ReadFailed,     // an entry cannot be read to its end (truncated, corrupt, enciphered)
    WriteFailed,    // the data folder cannot be written
  };

  struct Result {
    Status status = Status::Ok;
    std::string entry;  // the entry at fault, when there is one
    bool Ok() const { return status == Status::Ok; }
  };

  struct Limits {
    std::uint64_t maxEntryBytes = 64ull << 20;
    std::uint64_t maxTotalBytes = 256ull << 20;
  };

  ArchiveUnpacker() = default;
  explicit ArchiveUnpacker(Limits limits) : limits_(limits) {}

  // Extracts "<KEY>.TXT" for every table key from the zip at archivePath into folder (created
  // when absent). Other entries with harmless names and empty folder entries ("tables/") are
  // skipped, and no folder is made for them. On failure no new table file is left in the folder
  // and nothing outside it is touched.
  Result Unpack(const std::filesystem::path& archivePath, const std::filesystem::path& folder) const;

  static std::string_view StatusName(Status status);

 private:
  Limits limits_;
};

#include "server/ArchiveUnpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "server/TableKeys.h"

namespace {

constexpr std::string_view kTableSuffix = ".TXT";
constexpr std::string_view kTempSuffix = ".unpacking";
constexpr zip_uint8_t kOpsysMacOsX = 19;
constexpr zip_uint32_t kDosDirectoryBit = 0x10;

using Status = ArchiveUnpacker::Status;
using Result = ArchiveUnpacker::Result;

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct FdClose {
  int fd = -1;
  ~FdClose() {
    if (fd >= 0) ::close(fd);
  }
};

// The table that an entry name stands for, when it names one exactly.
std::optional<std::size_t> TableIndex(std::string_view name) {
  if (!name.ends_with(kTableSuffix)) return std::nullopt;
  name.remove_suffix(kTableSuffix.size());
  const auto id = FindTableId(name);
  if (!id) return std::nullopt;
  return static_cast<std::size_t>(*id);
}

std::string FileName(std::size_t key) { return std::string(TableKeys[key].key) + std::string(kTableSuffix); }

// Names that a careless extractor would place outside the folder or use as a folder.
bool IsUnsafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return true;
  if (name.find('\\') != std::string_view::npos) return true;
  if (name.size() >= 2 && name[1] == ':') return true;  // a drive prefix
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// What an entry's external attributes say it is.
enum class EntryKind { File, Directory, Special, Unknown };

EntryKind KindOf(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return EntryKind::Unknown;
  if (opsys == ZIP_OPSYS_UNIX || opsys == kOpsysMacOsX) {
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (type == S_IFDIR) return EntryKind::Directory;
    if (type != 0 && type != S_IFREG) return EntryKind::Special;
  }
  return attributes & kDosDirectoryBit ? EntryKind::Directory : EntryKind::File;
}

// A folder entry as zip tools write them beside the files ("tables/"): nothing to extract. Its
// name must be safe all the same, and it must be empty and not a link or another special file.
bool IsFolderEntry(zip_t* archive, zip_uint64_t index, std::string_view name) {
  if (!name.ends_with('/')) return false;
  name.remove_suffix(1);
  if (IsUnsafeName(name)) return false;
  const EntryKind kind = KindOf(archive, index);
  if (kind == EntryKind::Special || kind == EntryKind::Unknown) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  return zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size == 0;
}

struct PlannedEntry {
  std::size_t key = 0;
  zip_uint64_t index = 0;
  zip_uint64_t declaredSize = 0;
  std::string name;
};

// Temporary files of one unpack: removed unless committed.
class TempFiles {
 public:
  ~TempFiles() {
    for (const auto& path : paths_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }
  void Add(std::filesystem::path path) { paths_.push_back(std::move(path)); }
  void Forget(const std::filesystem::path& path) { std::erase(paths_, path); }

 private:
  std::vector<std::filesystem::path> paths_;
};

Result Fail(Status status, std::string entry = {}) { return Result{status, std::move(entry)}; }

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

Result ArchiveUnpacker::Unpack(const std::filesystem::path& archivePath, const std::filesystem::path& folder) const {
  int openError = 0;
  std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
  if (!archive) return Fail(Status::NotAnArchive);

  // Every entry is judged before anything is written, so a refused archive writes nothing.
  std::array<std::optional<PlannedEntry>, TableKeys.size()> plan;
  const zip_int64_t entryCount = zip_get_num_entries(archive.get(), 0);
  if (entryCount < 0) return Fail(Status::NotAnArchive);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(entryCount); ++i) {
    const char* rawName = zip_get_name(archive.get(), i, ZIP_FL_ENC_RAW);
    if (!rawName) return Fail(Status::NotAnArchive);
    const std::string name = rawName;
    // Skipped: no folder is ever made, inside the data folder or outside it.
    if (IsFolderEntry(archive.get(), i, name)) continue;
    if (IsUnsafeName(name) || KindOf(archive.get(), i) != EntryKind::File) return Fail(Status::UnsafeEntry, name);

    const auto key = TableIndex(name);
    if (!key) continue;
    // The consistency checks refuse duplicate names already; this keeps one entry per table regardless.
    if (plan[*key]) return Fail(Status::NotAnArchive, name);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
      return Fail(Status::ReadFailed, name);
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      return Fail(Status::ReadFailed, name);
    }
    if (stat.size > limits_.maxEntryBytes) return Fail(Status::EntryTooLarge, name);
    plan[*key] = PlannedEntry{*key, i, stat.size, name};
  }

  std::uint64_t declaredTotal = 0;
  for (std::size_t k = 0; k < TableKeys.size(); ++k) {
    if (!plan[k]) return Fail(Status::MissingTable, FileName(k));
    declaredTotal += plan[k]->declaredSize;
    if (declaredTotal > limits_.maxTotalBytes) return Fail(Status::TotalTooLarge, plan[k]->name);
  }

  std::error_code fsError;
  std::filesystem::create_directories(folder, fsError);
  if (!std::filesystem::is_directory(folder, fsError)) return Fail(Status::WriteFailed);

  TempFiles temps;
  std::vector<char> buffer(64 * 1024);
  std::uint64_t readTotal = 0;
  for (const auto& entry : plan) {
    // The file name comes from our own key list, never from the archive.
    const std::string fileName = FileName(entry->key);
    const auto tempPath = folder / (fileName + std::string(kTempSuffix));
    std::filesystem::remove(tempPath, fsError);  // a leftover of an interrupted run, or a planted link

    FdClose out{::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) return Fail(Status::WriteFailed, entry->name);
    temps.Add(tempPath);

    std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(archive.get(), entry->index, 0));
    if (!in) return Fail(Status::ReadFailed, entry->name);
    std::uint64_t readBytes = 0;
    while (true) {
      const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
      if (got < 0) return Fail(Status::ReadFailed, entry->name);
      if (got == 0) break;
      readBytes += static_cast<std::uint64_t>(got);
      readTotal += static_cast<std::uint64_t>(got);
      // A header may lie about the size; the bytes that come out are what counts.
      if (readBytes > entry->declaredSize || readBytes > limits_.maxEntryBytes) {
        return Fail(Status::EntryTooLarge, entry->name);
      }
      if (readTotal > limits_.maxTotalBytes) return Fail(Status::TotalTooLarge, entry->name);
      if (!WriteAll(out.fd, buffer.data(), static_cast<std::size_t>(got))) {
        return Fail(Status::WriteFailed, entry->name);
      }
    }
    if (readBytes != entry->declaredSize) return Fail(Status::ReadFailed, entry->name);
    if (zip_fclose(in.release()) != 0) return Fail(Status::ReadFailed, entry->name);
    // Flushed before the rename, so a crash never leaves an empty table under its real name.
    const bool synced = ::fsync(out.fd) == 0;
    const bool closed = ::close(out.fd) == 0;
    out.fd = -1;
    if (!synced || !closed) return Fail(Status::WriteFailed, entry->name);
  }

  // Renaming replaces a link of the same name rather than writing through it.
  for (const auto& entry : plan) {
    const std::string fileName = FileName(entry->key);
    const auto tempPath = folder / (fileName + std::string(kTempSuffix));
    std::filesystem::rename(tempPath, folder / fileName, fsError);
    if (fsError) return Fail(Status::WriteFailed, entry->name);
    temps.Forget(tempPath);
  }
  return Result{};
}

std::string_view ArchiveUnpacker::StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::NotAnArchive:
      return "not an archive";
    case Status::UnsafeEntry:
      return "unsafe entry";
    case Status::MissingTable:
      return "missing table";
    case Status::EntryTooLarge:
      return "entry too large";
    case Status::TotalTooLarge:
      return "archive too large";
    case Status::ReadFailed:
      return "read failed";
    case Status::WriteFailed:
      return "write failed";
  }
  return "unknown";
}

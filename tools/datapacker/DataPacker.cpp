/*
 * Turns a folder of JSON tables into one zip archive of encrypted entries. All tables are read,
 * checked and encrypted in memory before the archive is opened, so a bad table leaves an existing
 * archive untouched. The zip is then written under a temporary name and renamed over the target as
 * the last step.
 */
#include "tools/datapacker/DataPacker.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Crypto.h"
#include "server/TableKeys.h"

namespace fs = std::filesystem;

namespace {

// A fixed time stamp keeps the archive the same from build to build.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01 00:00 UTC

DataPacker::Result Fail(std::string error) { return {false, std::move(error)}; }

}  // namespace

DataPacker::Result DataPacker::Pack(const fs::path& dataFolder, const fs::path& archivePath) {
  std::error_code error;
  if (!fs::is_directory(dataFolder, error)) return Fail(dataFolder.string() + ": not a folder");

  // A JSON file that matches no table key is refused, so a misspelt name is reported and not
  // silently left out.
  std::set<std::string> known;
  for (const auto& table : TableKeys) known.insert(std::string(table.key) + ".json");
  for (const auto& item : fs::directory_iterator(dataFolder, error)) {
    const auto name = item.path().filename().string();
    if (item.path().extension() == ".json" && !known.contains(name)) {
      return Fail(name + ": no table has this name");
    }
  }

  std::vector<std::string> tableFiles;
  for (const auto& table : TableKeys) {
    const auto path = dataFolder / (std::string(table.key) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path.string() + ": missing");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    const auto rows = nlohmann::json::parse(text, nullptr, false);
    if (rows.is_discarded()) return Fail(path.string() + ": not valid JSON");
    if (!rows.is_array()) return Fail(path.string() + ": not a JSON array");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].is_object()) return Fail(path.string() + ": row " + std::to_string(i) + " is not an object");
    }
    // Dumping the parsed rows again drops the source file's whitespace, so reformatting a table
    // does not change its entry.
    tableFiles.push_back(Crypto::Encrypt(rows.dump()));
  }

  if (archivePath.has_parent_path()) fs::create_directories(archivePath.parent_path(), error);
  // The temporary file lies beside the target, so the rename stays within one file system.
  const fs::path tempPath = archivePath.string() + ".tmp";
  // ZIP_EXCL refuses an existing file, so one left by an interrupted run has to go first.
  fs::remove(tempPath, error);
  int openError = 0;
  zip_t* archive = zip_open(tempPath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
  if (!archive) return Fail(tempPath.string() + ": cannot create");

  for (std::size_t k = 0; k < TableKeys.size(); ++k) {
    const std::string name = std::string(TableKeys[k].key) + ".TXT";
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // tableFiles must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, tableFiles[k].data(), tableFiles[k].size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive takes over the source only when the add succeeds; after a failure it still has
      // to be freed here.
      if (source) zip_source_free(source);
      const std::string message = name + ": " + zip_strerror(archive);
      zip_discard(archive);
      return Fail(message);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    zip_file_set_mtime(archive, entry, kEntryTime, 0);
    // The Unix mode goes in the upper 16 bits: a regular file with 0644 is 0x81A4, stored as
    // 0x81A40000.
    zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFREG | 0644) << 16);
  }
  if (zip_close(archive) != 0) {
    // A failed close leaves the archive open, so its message is read before the discard frees it.
    const std::string message = tempPath.string() + ": " + zip_strerror(archive);
    zip_discard(archive);
    fs::remove(tempPath, error);
    return Fail(message);
  }

  fs::rename(tempPath, archivePath, error);
  if (error) {
    fs::remove(tempPath, error);
    return Fail(archivePath.string() + ": cannot replace");
  }
  return {true, {}};
}

#pragma once
// Cloud storage as the archive download uses it: a reference to an object by name, its
// metadata with the size, and a download to a file with progress. Results come on the
// storage's own thread, never the caller's: the callbacks should only store values and flags
// that the main thread reads.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct StorageMetadata {
  std::string name;
  std::int64_t sizeBytes = 0;
};

struct StorageProgress {
  std::int64_t bytesTransferred = 0;
  std::int64_t totalByteCount = -1;  // -1 while unknown
};

struct StorageMetadataResult {
  bool ok = false;
  StorageMetadata metadata;
  std::string error;  // set when !ok
};

struct StorageDownloadResult {
  bool ok = false;
  std::string error;  // set when !ok
};

class StorageReference;

class CloudStorage {
 public:
  using MetadataDone = std::function<void(StorageMetadataResult)>;
  using Progress = std::function<void(StorageProgress)>;
  using DownloadDone = std::function<void(StorageDownloadResult)>;
  virtual ~CloudStorage() = default;

  StorageReference GetReference(std::string objectName);

  // `done` runs once, on the storage's thread.
  virtual void GetMetadata(const std::string& objectName, MetadataDone done) = 0;
  // The file appears at `destination` only when the object has arrived whole; a failed
  // download leaves whatever was there. `progress` (may be empty) and `done` run on the
  // storage's thread, every progress report before `done`.
  virtual void GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
                       DownloadDone done) = 0;

  // Names are one path segment of letters, digits, '.', '_' and '-', not starting with '.'.
  static bool IsValidObjectName(std::string_view name);
};

// An object of the storage, as the download step carries it around.
class StorageReference {
 public:
  StorageReference(CloudStorage& storage, std::string name) : storage_(&storage), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void GetMetadata(CloudStorage::MetadataDone done) const { storage_->GetMetadata(name_, std::move(done)); }
  void GetFile(std::filesystem::path destination, CloudStorage::Progress progress,
               CloudStorage::DownloadDone done) const {
    storage_->GetFile(name_, std::move(destination), std::move(progress), std::move(done));
  }

 private:
  CloudStorage* storage_;
  std::string name_;
};

// Objects held in memory. Requests wait until RunPending, which runs them on the calling
// thread (standing for the storage's own), so a test decides when results arrive.
class FakeCloudStorage : public CloudStorage {
 public:
  void GetMetadata(const std::string& objectName, MetadataDone done) override;
  void GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
               DownloadDone done) override;
  // Runs the requests made so far, in order; returns how many ran.
  int RunPending();

  std::map<std::string, std::string> objects;  // name to bytes
  bool metadataFails = false;
  // A download that breaks after this many bytes (reported as progress first).
  std::optional<std::size_t> downloadBreaksAfter;
  std::size_t progressStep = 64 * 1024;
  std::vector<std::string> requested;  // object names, in request order

 private:
  std::deque<std::function<void()>> pending_;
};

}  // namespace pf

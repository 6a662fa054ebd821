#pragma once
// The desktop's cloud storage: objects served over HTTP by the local server's storage route,
// "<bucketUrl>/<name>" for the bytes and "<bucketUrl>/<name>/metadata" for {"name","size"}.
// Requests run one after another on a thread of the storage's own, which also runs the
// callbacks.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/CloudStorage.h"

namespace pf {

class HttpCloudStorage : public CloudStorage {
 public:
  // An archive larger than this is refused, so a wrong object cannot fill the disk.
  static constexpr std::int64_t kMaxObjectBytes = std::int64_t{1} << 30;
  // A connection that sends nothing for this long fails; a slow one that keeps sending goes on.
  static constexpr long kStallSeconds = 30;

  explicit HttpCloudStorage(std::string bucketUrl);
  // Stops the transfer in flight; it and the requests still queued end with the error
  // "cancelled", their callbacks run before this returns.
  ~HttpCloudStorage() override;
  HttpCloudStorage(const HttpCloudStorage&) = delete;
  HttpCloudStorage& operator=(const HttpCloudStorage&) = delete;

  void GetMetadata(const std::string& objectName, MetadataDone done) override;
  void GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
               DownloadDone done) override;

  // For tests: shorter stall limit.
  void SetStallSecondsForTest(long seconds) { stallSeconds_ = seconds; }

 private:
  using Job = std::function<void(bool cancelled)>;
  void Enqueue(Job job);
  void Run();
  StorageMetadataResult FetchMetadata(const std::string& objectName);
  StorageDownloadResult Download(const std::string& objectName, const std::filesystem::path& destination,
                                 const Progress& progress);

  std::string bucketUrl_;
  long stallSeconds_ = kStallSeconds;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};  // read by the transfer in flight
  std::thread thread_;
};

}  // namespace pf

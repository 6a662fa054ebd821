/*
 * Serves storage requests over HTTP with curl on one worker thread. GetMetadata and GetFile only
 * queue a job; Run takes the jobs one at a time in order, so callbacks run on that thread and a
 * slow one holds up the rest. mutex_ guards jobs_ and stopping_, while cancel_ is polled by a
 * running download through its progress callback. The destructor sets both flags, lets the queued
 * jobs answer "cancelled" and joins the thread, so a callback must not destroy the storage.
 */
#include "platform/services/HttpCloudStorage.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pf {

namespace {

constexpr std::size_t kMaxMetadataBytes = 64 * 1024;
// Bounds the whole metadata request, which does not poll cancel_, so the destructor may wait this
// long for one under way.
constexpr long kMetadataTimeoutSeconds = 30;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the handle on every return path. The handle is null when curl could not create one, so it
// is tested before use.
struct Easy {
  CURL* handle = curl_easy_init();
  ~Easy() {
    if (handle) curl_easy_cleanup(handle);
  }
};

// The detail buffer starts zeroed and may stay empty; then curl's general text stands alone.
std::string TransferError(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
  if (detail && *detail) text += std::string(": ") + detail;
  return text;
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  // A piece that would pass the limit is refused whole: with 65000 bytes held, 1000 more would
  // make 66000, over 65536.
  if (body->size() + n > kMaxMetadataBytes) return 0;  // ends the transfer with a write error
  body->append(data, n);
  return n;
}

// Shared by both curl callbacks of one download, which run on the worker thread inside
// curl_easy_perform. `received` counts bytes written to the file, `seen` is curl's last count and
// drives the stall clock, and `reported` is the last count passed to progress. The -1 they start
// from matches no real count, so even 0 bytes is news the first time.
struct DownloadState {
  CURL* easy = nullptr;
  std::FILE* file = nullptr;
  const CloudStorage::Progress* progress = nullptr;
  const std::atomic<bool>* stopping = nullptr;
  std::int64_t received = 0;
  std::int64_t reported = -1;
  std::int64_t seen = -1;
  std::int64_t total = -1;
  // curl's own low-speed check averages over a window and notices a silent server seconds
  // late, so silence is timed here.
  std::chrono::steady_clock::duration stallLimit{};
  std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();
  bool stalled = false;

  // An error page is neither written nor reported as progress of the object.
  bool IsObject() const {
    // The status stays 0 until a response arrives, so nothing is reported while still connecting.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status == 200;
  }
};

std::size_t WriteFile(char* data, std::size_t size, std::size_t count, void* user) {
  auto* state = static_cast<DownloadState*>(user);
  const std::size_t n = size * count;
  // Claims the bytes as handled so the transfer runs to its end and Download can name the HTTP
  // status instead of a write error.
  if (!state->IsObject()) return n;
  if (std::fwrite(data, 1, n, state->file) != n) return 0;
  state->received += static_cast<std::int64_t>(n);
  return n;
}

// curl calls this even while no data arrives, which is what lets a cancel or a silent server be
// noticed.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* state = static_cast<DownloadState*>(user);
  if (state->stopping->load()) return 1;  // aborts the transfer
  const auto now = std::chrono::steady_clock::now();
  if (dlnow != state->seen) {
    state->seen = dlnow;
    state->lastData = now;
  } else if (now - state->lastData > state->stallLimit) {
    state->stalled = true;
    return 1;
  }
  if (!state->IsObject()) return 0;
  // curl gives 0 while the size is unknown; the total then stays -1.
  if (dltotal > 0) state->total = dltotal;
  if (dlnow != state->reported && *state->progress) {
    state->reported = dlnow;
    (*state->progress)({dlnow, state->total});
  }
  return 0;
}

}  // namespace

// Trailing slashes are cut because the request URLs add their own "/" after the base.
HttpCloudStorage::HttpCloudStorage(std::string bucketUrl) : bucketUrl_(std::move(bucketUrl)) {
  while (!bucketUrl_.empty() && bucketUrl_.back() == '/') bucketUrl_.pop_back();
  InitCurlOnce();
  thread_ = std::thread([this] { Run(); });
}

HttpCloudStorage::~HttpCloudStorage() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cancel_ = true;
  wake_.notify_all();
  thread_.join();
}

void HttpCloudStorage::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HttpCloudStorage::Run() {
  for (;;) {
    Job job;
    bool cancelled = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping alone does not end the loop: the remaining jobs are taken first, each told it is
      // cancelled.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      cancelled = stopping_;
    }
    // Runs without the lock, so a callback can queue another request.
    job(cancelled);
  }
}

void HttpCloudStorage::GetMetadata(const std::string& objectName, MetadataDone done) {
  Enqueue([this, objectName, done = std::move(done)](bool cancelled) {
    if (cancelled) {
      done({false, {}, "cancelled"});
      return;
    }
    done(FetchMetadata(objectName));
  });
}

void HttpCloudStorage::GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
                               DownloadDone done) {
  Enqueue([this, objectName, destination = std::move(destination), progress = std::move(progress),
           done = std::move(done)](bool cancelled) {
    if (cancelled) {
      done({false, "cancelled"});
      return;
    }
    done(Download(objectName, destination, progress));
  });
}

StorageMetadataResult HttpCloudStorage::FetchMetadata(const std::string& objectName) {
  StorageMetadataResult result;
  if (!IsValidObjectName(objectName)) {
    result.error = "not a storage object name: " + objectName;
    return result;
  }
  Easy easy;
  if (!easy.handle) {
    result.error = "cannot start a transfer";
    return result;
  }
  const std::string url = bucketUrl_ + "/" + objectName + "/metadata";
  std::string body;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy.handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_easy_setopt(easy.handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT, kMetadataTimeoutSeconds);
  curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy.handle, CURLOPT_ERRORBUFFER, detail);
  const CURLcode code = curl_easy_perform(easy.handle);
  if (code != CURLE_OK) {
    result.error = "metadata of " + objectName + ": " + TransferError(code, detail);
    return result;
  }
  long status = 0;
  curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) {
    result.error = "metadata of " + objectName + ": HTTP " + std::to_string(status);
    return result;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in the same error as a missing size.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  const auto size = json.is_object() ? json.find("size") : json.end();
  if (!json.is_object() || size == json.end() || !size->is_number_integer() || size->get<std::int64_t>() < 0) {
    result.error = "metadata of " + objectName + ": no size in the reply";
    return result;
  }
  result.ok = true;
  result.metadata = {objectName, size->get<std::int64_t>()};
  return result;
}

StorageDownloadResult HttpCloudStorage::Download(const std::string& objectName,
                                                 const std::filesystem::path& destination, const Progress& progress) {
  if (!IsValidObjectName(objectName)) return {false, "not a storage object name: " + objectName};
  Easy easy;
  if (!easy.handle) return {false, "cannot start a transfer"};

  // Written beside the destination and renamed over it only when whole.
  std::filesystem::path partial = destination;
  // Appends to the full name, "a.zip" becoming "a.zip.part" in the same folder, so the final
  // rename does not cross file systems.
  partial += ".part";
  DownloadState state;
  state.easy = easy.handle;
  state.file = std::fopen(partial.c_str(), "wb");
  if (!state.file) return {false, "cannot write " + partial.string()};
  state.progress = &progress;
  state.stopping = &cancel_;
  // There is no limit on the whole download, only on silence, so a slow but steady transfer may
  // finish.
  state.stallLimit = std::chrono::seconds(stallSeconds_);

  const std::string url = bucketUrl_ + "/" + objectName;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy.handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.handle, CURLOPT_CONNECTTIMEOUT, stallSeconds_);
  curl_easy_setopt(easy.handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxObjectBytes));
  curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, WriteFile);
  curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(easy.handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy.handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy.handle, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(easy.handle, CURLOPT_ERRORBUFFER, detail);
  const CURLcode code = curl_easy_perform(easy.handle);
  // Closed before any outcome is judged: the file must be shut before it is removed or renamed,
  // and buffered bytes may fail to reach the disk only here.
  const bool closed = std::fclose(state.file) == 0;

  std::error_code ec;
  auto fail = [&](std::string error) {
    std::filesystem::remove(partial, ec);
    return StorageDownloadResult{false, "download of " + objectName + ": " + std::move(error)};
  };
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    // Both aborts come back from curl as the same code; `stalled` tells them apart.
    return fail(state.stalled ? "no data for " + std::to_string(stallSeconds_) + " s" : "cancelled");
  }
  if (code != CURLE_OK) return fail(TransferError(code, detail));
  if (!closed) return fail("cannot write " + partial.string());
  long status = 0;
  curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return fail("HTTP " + std::to_string(status));
  // The last bytes may arrive after curl's last progress call. If 300 of 500 bytes were reported
  // and the size is unknown, this adds a final report of 500 of 500.
  if (state.reported != state.received && progress) {
    progress({state.received, state.total >= 0 ? state.total : state.received});
  }
  std::filesystem::rename(partial, destination, ec);
  // The message text is built before `fail` runs, so its remove call can reuse `ec`.
  if (ec) return fail("cannot move the file into place: " + ec.message());
  return {true, {}};
}

}  // namespace pf

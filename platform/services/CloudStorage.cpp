/*
 * Hands out references by object name and plays the storage from memory: GetMetadata and GetFile
 * note the name and queue a closure, and RunPending runs the closures in request order. Objects
 * and failure switches are read when a closure runs, not when the request is made, so a test can
 * still change them in between. The closures keep a plain pointer to the storage.
 */
#include "platform/services/CloudStorage.h"

#include <algorithm>
#include <fstream>

namespace pf {

StorageReference CloudStorage::GetReference(std::string objectName) {
  return StorageReference(*this, std::move(objectName));
}

bool CloudStorage::IsValidObjectName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", and the allowed characters hold no slash,
  // so a name joined to a path or URL adds just one segment.
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

void FakeCloudStorage::GetMetadata(const std::string& objectName, MetadataDone done) {
  requested.push_back(objectName);
  pending_.push_back([this, objectName, done = std::move(done)] {
    StorageMetadataResult result;
    const auto found = objects.find(objectName);
    if (!IsValidObjectName(objectName)) {
      result.error = "not a storage object name: " + objectName;
    } else if (metadataFails) {
      result.error = "metadata of " + objectName + " is not available";
    } else if (found == objects.end()) {
      result.error = "object " + objectName + " does not exist";
    } else {
      result.ok = true;
      result.metadata = {objectName, static_cast<std::int64_t>(found->second.size())};
    }
    done(std::move(result));
  });
}

void FakeCloudStorage::GetFile(const std::string& objectName, std::filesystem::path destination, Progress progress,
                               DownloadDone done) {
  requested.push_back(objectName);
  pending_.push_back(
      [this, objectName, destination = std::move(destination), progress = std::move(progress), done = std::move(done)] {
        const auto found = objects.find(objectName);
        if (!IsValidObjectName(objectName) || found == objects.end()) {
          done({false, "object " + objectName + " does not exist"});
          return;
        }
        const std::string& bytes = found->second;
        const auto total = static_cast<std::int64_t>(bytes.size());
        const std::size_t arrives = downloadBreaksAfter ? std::min(*downloadBreaksAfter, bytes.size()) : bytes.size();
        // A step of 0 becomes 1, or the loop would never advance. With 150000 bytes and a step of
        // 65536 the reports are 65536, 131072 and 150000.
        const std::size_t step = std::max<std::size_t>(progressStep, 1);
        for (std::size_t sent = 0; sent < arrives;) {
          sent = std::min(sent + step, arrives);
          if (progress) progress({static_cast<std::int64_t>(sent), total});
        }
        // A break at or past the object's size does not count: everything has arrived by then.
        if (downloadBreaksAfter && *downloadBreaksAfter < bytes.size()) {
          done({false, "the download of " + objectName + " broke off"});
          return;
        }
        std::ofstream out(destination, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, so that a failed flush shows in the stream's state too.
        out.close();
        if (!out) {
          done({false, "cannot write " + destination.string()});
          return;
        }
        done({true, {}});
      });
}

int FakeCloudStorage::RunPending() {
  int n = 0;
  while (!pending_.empty()) {
    // Taken off the queue before it runs, so a callback may make another request; that one runs
    // and counts in this same call.
    auto job = std::move(pending_.front());
    pending_.pop_front();
    job();
    ++n;
  }
  return n;
}

}  // namespace pf

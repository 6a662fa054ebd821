/*
 * Keeps preferences in a sorted map, either in memory alone or mirrored to a JSON file. The file
 * store reads its file once, on construction; after that the map answers every Get and the file is
 * only written. Its public reads and changes hold the mutex, disk write included, so WriteFile
 * relies on its caller having the lock.
 */
#include "platform/PreferenceStore.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace pf {

std::optional<std::string> MemoryPreferenceStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPreferenceStore::Remove(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// Takes no lock, since only the constructor calls it.
void FilePreferenceStore::Load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions off, broken text parses to a discarded value, which is no object, so it is set
  // aside just as valid JSON like [1] is.
  auto json = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (!json.is_object()) {
    std::error_code ec;
    std::filesystem::rename(file_, file_.string() + ".bad", ec);
    return;
  }
  for (auto& [key, value] : json.items()) {
    // Other kinds are skipped: {"a":"1","b":2} loads only a, and the next write drops b from the
    // file.
    if (value.is_string()) values_.emplace(key, value.get<std::string>());
  }
}

std::optional<std::string> FilePreferenceStore::Get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FilePreferenceStore::Set(std::string_view key, std::string value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  WriteFile();
}

void FilePreferenceStore::Remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  WriteFile();
}

void FilePreferenceStore::Flush() {
  std::lock_guard lock(mutex_);
  WriteFile();
}

void FilePreferenceStore::WriteFile() {
  nlohmann::json json = nlohmann::json::object();
  for (auto& [key, value] : values_) json[key] = value;
  const std::string text = json.dump();
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Beside the target, so the rename stays within one file system.
  const std::string temp = file_.string() + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fflush empties the C library's buffer into the kernel, and only then can fsync push it to
  // disk; both come before the rename.
  const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  std::fclose(f);
  if (!written || !flushed) {
    std::remove(temp.c_str());
    return;
  }
  std::filesystem::rename(temp, file_, ec);
}

}  // namespace pf

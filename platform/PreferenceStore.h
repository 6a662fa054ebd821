#pragma once
// Text-to-text preference storage of the platform. The game never uses it directly: the
// enciphered store (core/Crypto) sits on top of it.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual std::optional<std::string> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, std::string value) = 0;
  virtual void Remove(std::string_view key) = 0;
  // Makes every change so far durable.
  virtual void Flush() = 0;
};

// Kept in memory only; for tests.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  std::optional<std::string> Get(std::string_view key) const override;
  void Set(std::string_view key, std::string value) override;
  void Remove(std::string_view key) override;
  void Flush() override {}
  const std::map<std::string, std::string, std::less<>>& All() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// One JSON object in a file. Every Set writes the whole file again through a temporary file,
// flush and rename, so a crash leaves either the old or the new file, never half of one.
// A file that is missing or unreadable starts an empty store (the bad file is kept aside as
// "<name>.bad" so nothing is silently thrown away).
class FilePreferenceStore : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::filesystem::path file);
  std::optional<std::string> Get(std::string_view key) const override;
  void Set(std::string_view key, std::string value) override;
  void Remove(std::string_view key) override;
  void Flush() override;
  const std::filesystem::path& Path() const { return file_; }

 private:
  void Load();
  void WriteFile();
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pf

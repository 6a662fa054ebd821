#pragma once
// Whole files as bytes, for tests that build and inspect archives and table files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A table of the shipped sample data, as the packer reads it (<source>/data/<key>.json).
inline std::string SampleTable(const std::string& key) {
  return ReadFile(std::filesystem::path(TAVIX_SOURCE_DIR) / "data" / (key + ".json"));
}

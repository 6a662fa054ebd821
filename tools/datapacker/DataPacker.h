#pragma once
// Turns the readable sample tables (data/<KEY>.json) into the game-data archive: each table
// becomes "<KEY>.TXT", one line of Base64 cipher text of its JSON, as the loader reads it.
#include <filesystem>
#include <string>

class DataPacker {
 public:
  struct Result {
    bool ok = false;
    std::string error;
  };

  // Needs the cipher configured. Every table key must have its file, every file must be a JSON
  // array of objects, and no other *.json may lie in the folder (a misspelt key would be lost).
  // The archive is written aside and renamed into place, so a failed run leaves the old one.
  static Result Pack(const std::filesystem::path& dataFolder, const std::filesystem::path& archivePath);
};

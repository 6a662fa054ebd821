/*
 * Serves one configured archive over two GET routes, one for its name and size and one for its
 * bytes. Both go through Find, which reads the configured path from the database and checks the
 * name and the file on every request, so a changed setting takes effect at once. A failed check
 * gives a plain 404.
 */
#include "localserver/StorageRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localserver/ServerConfig.h"
#include "localserver/Transaction.h"

namespace localserver {

namespace {

constexpr const char* kArchiveType = "application/zip";
constexpr std::size_t kChunkBytes = 64 * 1024;

struct StoredObject {
  std::filesystem::path path;
  std::uintmax_t size = 0;
};

// Allows 1 to 255 ASCII letters, digits, dots, underscores and hyphens, with no leading dot. Names
// such as ".." or those holding a path separator fail here, before the database is asked.
bool IsObjectName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Only the configured archive, never another file of its folder.
std::optional<StoredObject> Find(ConnectionPool& pool, const std::string& name) {
  if (!IsObjectName(name)) return std::nullopt;
  std::string configured;
  {
    // The inner block returns the connection to the pool before the file system is touched.
    auto connection = pool.Acquire();
    Transaction tx(*connection);
    configured = ServerConfig::Get(tx, ServerConfig::ArchivePath);
  }
  if (configured.empty()) return std::nullopt;
  const std::filesystem::path path(configured);
  // The name is compared with the last path part only: "data/a.zip" is served as "a.zip". The
  // request never contributes to the path that is opened.
  if (path.filename() != name) return std::nullopt;
  std::error_code ec;
  // The error_code overloads report a missing or unreadable file as a result instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return StoredObject{path, size};
}

void NotFound(httplib::Response& response) {
  response.status = 404;
  response.set_content("Not Found", "text/plain");
}

}  // namespace

void StorageRoutes::Register(httplib::Server& server, ConnectionPool& pool) {
  server.Get(R"(/storage/([^/]+)/metadata)", [&pool](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1];
    const auto object = Find(pool, name);
    if (!object) return NotFound(response);
    const nlohmann::json metadata = {{"name", name}, {"size", object->size}};
    response.set_content(metadata.dump(), "application/json");
  });
  server.Get(R"(/storage/([^/]+))", [&pool](const httplib::Request& request, httplib::Response& response) {
    const auto object = Find(pool, request.matches[1]);
    if (!object) return NotFound(response);
    // The provider runs after this handler has returned and must be copyable, so it shares
    // ownership of the stream.
    auto file = std::make_shared<std::ifstream>(object->path, std::ios::binary);
    if (!*file) return NotFound(response);
    // Streamed, so a large archive is never held in memory whole.
    response.set_content_provider(static_cast<std::size_t>(object->size), kArchiveType,
                                  [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    // Sends at most 64 KiB per call; the library calls again for
                                    // the rest. With 100000 bytes left, the first call sends 65536
                                    // and the next is asked for 34464.
                                    std::vector<char> buffer(std::min(length, kChunkBytes));
                                    // A read that reached the end leaves the stream in a failed
                                    // state, and seeking would not work until that is cleared.
                                    file->clear();
                                    file->seekg(static_cast<std::streamoff>(offset));
                                    file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                    const auto n = file->gcount();
                                    if (n <= 0) return false;  // the file shrank: end the connection, not the body
                                    return sink.write(buffer.data(), static_cast<std::size_t>(n));
                                  });
  });
}

}  // namespace localserver

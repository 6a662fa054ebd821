#pragma once
// One SQLite connection, used by one thread at a time (the pool hands it out exclusively).
// Opens in WAL mode with a busy time-out so several connections can share one file.
#include <map>
#include <memory>
#include <string>

#include "localserver/SqliteStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace localserver {

class SqliteConnection {
 public:
  // Creates the file when it is missing. Throws SqliteError when it cannot be opened.
  explicit SqliteConnection(const std::string& path, int busyTimeoutMs = 5000);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  // For fixed SQL only (pragmas, schema, transaction control); never for text from a request.
  void Execute(const std::string& sql);
  // Prepared once per connection and kept; the statement text must be a constant.
  SqliteStatement Prepare(const std::string& sql);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  struct CachedStatement {
    std::unique_ptr<sqlite3_stmt, StatementDeleter> statement;
    bool inUse = false;
  };
  sqlite3_stmt* Compile(const std::string& sql);
  sqlite3* db_ = nullptr;
  std::map<std::string, CachedStatement> statements_;
};

}  // namespace localserver

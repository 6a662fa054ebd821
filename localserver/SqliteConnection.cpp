/*
 * Opens and configures a database handle, runs fixed SQL and hands out prepared statements from a
 * cache keyed by their text. Prepare marks a cached statement as in use, and the SqliteStatement
 * handle clears that mark when it is destroyed. Handles must therefore be gone before the
 * connection is.
 */
#include "localserver/SqliteConnection.h"

#include <sqlite3.h>

#include "localserver/SqliteError.h"

namespace localserver {

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs) {
  // NOMUTEX: the pool already guarantees one user at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the close, which frees the handle that holds it. The handle can
    // be null when SQLite could not allocate it.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, "cannot open " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  // A constructor that throws never reaches the destructor, so the handle must be closed here.
  try {
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps the file consistent after a crash; only the last commits may go.
    Execute("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so each one has to turn it on for REFERENCES to be
    // enforced.
    Execute("PRAGMA foreign_keys=ON");
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  // The statements go first, because sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  statements_.clear();
  sqlite3_close(db_);
}

void SqliteConnection::Execute(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw SqliteError(rc, message);
  }
}

sqlite3_stmt* SqliteConnection::Compile(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw SqliteError(rc, sqlite3_errmsg(db_));
  }
  return statement;
}

SqliteStatement SqliteConnection::Prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    CachedStatement cached;
    cached.statement.reset(Compile(sql));
    found = statements_.emplace(sql, std::move(cached)).first;
  } else if (found->second.inUse) {
    // A null flag tells the handle to finalize this extra statement itself.
    return SqliteStatement(Compile(sql), nullptr);
  }
  found->second.inUse = true;
  // Map entries do not move when others are added, so the pointer to the flag stays valid.
  return SqliteStatement(found->second.statement.get(), &found->second.inUse);
}

}  // namespace localserver

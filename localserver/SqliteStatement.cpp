/*
 * Wraps a SQLite statement so that binding, stepping and reading columns turn failures into
 * SqliteError and the destructor gives the statement back. The flag pointer decides how: null
 * means finalize, otherwise reset and mark the cache entry free. Bind calls return the handle so
 * they can be chained before Step or Run.
 */
#include "localserver/SqliteStatement.h"

#include <sqlite3.h>

#include "localserver/SqliteError.h"

namespace localserver {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, bool* inUse) : statement_(statement), inUse_(inUse) {}

// Empties the source, so only one of the two handles releases the statement.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(other.statement_), inUse_(other.inUse_) {
  other.statement_ = nullptr;
  other.inUse_ = nullptr;
}

SqliteStatement::~SqliteStatement() {
  if (statement_ == nullptr) return;
  if (inUse_ == nullptr) {
    sqlite3_finalize(statement_);
    return;
  }
  // A reset keeps the bound values, so they are cleared separately; otherwise the next user could
  // run with old parameters. The flag is lowered last, when the statement is ready for reuse.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  *inUse_ = false;
}

void SqliteStatement::Check(int rc) const {
  if (rc != SQLITE_OK) {
    throw SqliteError(rc, sqlite3_errmsg(sqlite3_db_handle(statement_)));
  }
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
  Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

SqliteStatement& SqliteStatement::BindInt(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  Check(sqlite3_bind_null(statement_, index));
  return *this;
}

SqliteStatement& SqliteStatement::BindOptionalText(int index, const std::optional<std::string>& value) {
  return value ? BindText(index, *value) : BindNull(index);
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError(rc, sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

// NULL and empty text both come back as an empty string; ColumnIsNull tells them apart. The byte
// count is read after the text call, which may convert the value, and it keeps embedded zero
// bytes.
std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }

bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

}  // namespace localserver

#pragma once
// A prepared statement handed out by a connection. Values only ever reach SQL through the Bind
// calls. A cached statement is reset and its bindings cleared when the handle goes away, so the
// connection can hand it out again; a second handle of the same text while the first is alive
// gets a statement of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace localserver {

class SqliteStatement {
 public:
  // inUse: the cache's flag to clear when done, or null when this handle owns the statement.
  SqliteStatement(sqlite3_stmt* statement, bool* inUse);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  ~SqliteStatement();

  // Parameter indexes start at 1, as in SQLite.
  SqliteStatement& BindText(int index, std::string_view value);
  SqliteStatement& BindInt(int index, std::int64_t value);
  SqliteStatement& BindNull(int index);
  SqliteStatement& BindOptionalText(int index, const std::optional<std::string>& value);

  // True while a row is available; false once the statement is done.
  bool Step();
  // Steps to the end, for statements that return no rows.
  void Run();

  std::string ColumnText(int column) const;
  std::int64_t ColumnInt(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  void Check(int rc) const;
  sqlite3_stmt* statement_;
  bool* inUse_;
};

}  // namespace localserver

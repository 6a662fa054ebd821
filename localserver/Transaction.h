#pragma once
// The one write transaction of a request. Taken with BEGIN IMMEDIATE so a request never has to
// upgrade a read lock halfway (which SQLite refuses under contention instead of waiting);
// rolled back unless Commit was reached, so a failed request leaves no trace.
#include <string>

#include "localserver/SqliteConnection.h"
#include "localserver/SqliteStatement.h"

namespace localserver {

class Transaction {
 public:
  explicit Transaction(SqliteConnection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  SqliteStatement Prepare(const std::string& sql) { return connection_.Prepare(sql); }
  void Commit();

 private:
  SqliteConnection& connection_;
  bool open_ = true;
};

}  // namespace localserver

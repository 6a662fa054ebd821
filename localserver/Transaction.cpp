#include "localserver/Transaction.h"

namespace localserver {

// Every request opens and closes one: the statements are kept prepared.
Transaction::Transaction(SqliteConnection& connection) : connection_(connection) {
  connection_.Prepare("BEGIN IMMEDIATE").Run();
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (...) {
    // SQLite may already have rolled back on its own (a full disk, an interrupt).
  }
}

void Transaction::Commit() {
  connection_.Prepare("COMMIT").Run();
  open_ = false;
}

}  // namespace localserver

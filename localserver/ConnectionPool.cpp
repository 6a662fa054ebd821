/*
 * Hands out SQLite connections from an idle list behind one mutex: Acquire takes the last idle one
 * or opens another, and the destructor of the lease gives it back through Return.
 */
#include "localserver/ConnectionPool.h"

namespace localserver {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  // Moving a lease leaves its connection pointer null, so only the lease that still owns the
  // connection returns it.
  if (connection_) pool_->Return(std::move(connection_));
}

ConnectionPool::ConnectionPool(std::string path) : path_(std::move(path)) {
  idle_.push_back(std::make_unique<SqliteConnection>(path_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  // Opened outside the lock: opening touches the file and may wait on its busy time-out.
  return Lease(*this, std::make_unique<SqliteConnection>(path_));
}

void ConnectionPool::Return(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace localserver

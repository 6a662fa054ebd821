#pragma once
// Connections to one database file, lent to one worker thread at a time. A lease returns its
// connection on destruction; the pool grows to as many connections as there are concurrent
// requests, which the server's thread count bounds.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "localserver/SqliteConnection.h"

namespace localserver {

class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection);
    Lease(Lease&& other) noexcept = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    SqliteConnection& operator*() const { return *connection_; }
    SqliteConnection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<SqliteConnection> connection_;
  };

  // Opens the first connection at once so a bad path fails here and not on the first request.
  explicit ConnectionPool(std::string path);
  Lease Acquire();

 private:
  void Return(std::unique_ptr<SqliteConnection> connection);
  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

}  // namespace localserver

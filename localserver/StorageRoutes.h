#pragma once
// The cloud-storage stand-in: GET "/storage/<name>" gives the object's bytes and
// GET "/storage/<name>/metadata" gives {"name","size"}. The one object served is the game-data
// archive named by the setting "archivePath" (relative paths from the server's working
// folder), under its file name, e.g. "BALANCE_DATA.zip". Plain HTTP statuses, no envelope:
// this is the storage service, not the game server.
#include <string_view>

#include "localserver/ConnectionPool.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace localserver {

class StorageRoutes {
 public:
  static constexpr std::string_view Prefix = "/storage/";
  // Answers on these paths keep their own status (the game server's error envelope is not
  // for them).
  static bool Owns(std::string_view path) { return path.starts_with(Prefix); }
  static void Register(httplib::Server& server, ConnectionPool& pool);
};

}  // namespace localserver

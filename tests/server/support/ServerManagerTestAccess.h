#pragma once
// The server client's private sender, for the tests of what every request carries and of the
// replies of the local server; the game itself only sends through the operations.
#include <functional>
#include <utility>

#include "server/ServerManager.h"

class ServerManagerTestAccess {
 public:
  static void Send(ServerManager& server, pf::HttpRequest request, std::function<void(ServerCommonRsp)> done) {
    server.Send(std::move(request), std::move(done));
  }
};

#pragma once
// The home-scene test world with the game's server client talking to a local server over real
// HTTP on loopback.
#include <functional>
#include <memory>
#include <utility>

#include "localserver/support/TestServer.h"
#include "platform/CurlHttpClient.h"
#include "server/ServerAPIController.h"
#include "support/GameWorld.h"

namespace tavix::test {

struct LocalServerWorld {
  localserver::test::TestServer local;
  GameWorld world{{.scene = "HomeScene"}};
  std::unique_ptr<pf::CurlHttpClient> curl;  // declared after the world: goes first

  LocalServerWorld() {
    curl = std::make_unique<pf::CurlHttpClient>(
        [e = &world.engine()](std::function<void()> fn) { e->Post(std::move(fn)); });
    world.engine().services().http = curl.get();
    ServerAPIController::SetBaseUrl(ServerAPIController::LocalServerUrl(local.Port()));
  }
  ~LocalServerWorld() { ServerAPIController::serverUrl.clear(); }
};

}  // namespace tavix::test

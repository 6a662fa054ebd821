#pragma once
// httplib's server with every connection read through a RequestStream: requests are held to
// their limits and deadline, idle connections are closed, and a stop does not wait for them.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "localserver/RequestStream.h"

namespace localserver {

class HttpServer final : public httplib::Server {
 public:
  struct Rules {
    RequestLimits limits;
    std::chrono::milliseconds requestTimeout{5000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{5000};     // for the next request to begin
    std::chrono::milliseconds writeTimeout{5000};    // for one reply
    std::size_t keepAliveMax = 1000;                 // requests on one connection
  };

  explicit HttpServer(Rules rules);

  // httplib listens with a backlog of 5: a burst of clients connecting at once would see some
  // connections dropped before the accept loop wakes. Call after binding.
  void WidenBacklog();

  // The reply bytes for request bytes, served as one connection would serve them but without a
  // socket and without deadlines.
  std::string ServeBytes(std::string_view input);

 private:
  bool process_and_close_socket(socket_t sock) override;
  Rules rules_;
};

}  // namespace localserver

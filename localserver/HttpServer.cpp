#include "localserver/HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace localserver {

namespace {

// After a request that was not read to its end: how much more of it is read and dropped, so the
// client sees the reply rather than a reset.
constexpr std::size_t kDrainBytes = 1 << 20;
constexpr std::chrono::milliseconds kDrainTime{500};

}  // namespace

HttpServer::HttpServer(Rules rules) : rules_(rules) {
  rules_.keepAliveMax = std::max<std::size_t>(rules_.keepAliveMax, 1);
  // Only the Keep-Alive reply header reads these; the connection loop below applies the rules.
  set_keep_alive_max_count(rules_.keepAliveMax);
  set_keep_alive_timeout(std::max<time_t>(1, std::chrono::ceil<std::chrono::seconds>(rules_.idleTimeout).count()));
}

void HttpServer::WidenBacklog() {
  // listen() again on a listening socket only changes its backlog.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  {
    SocketRequestStream stream(sock, rules_.limits, rules_.writeTimeout);
    RequestStream::Serving serving(stream);
    const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    bool unfinished = false;
    for (std::size_t served = 0; served < rules_.keepAliveMax; ++served) {
      if (!stream.WaitForRequest(rules_.idleTimeout, stopping)) break;
      stream.BeginRequest(RequestStream::Clock::now() + rules_.requestTimeout);
      bool closed = false;
      const bool replied = process_request(stream, served + 1 == rules_.keepAliveMax, closed, nullptr);
      if (stream.ClosesAfterReply()) {
        unfinished = true;
        break;
      }
      if (!replied || closed) break;
    }
    if (unfinished) stream.DrainForClose(kDrainBytes, kDrainTime);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return true;
}

std::string HttpServer::ServeBytes(std::string_view input) {
  MemoryRequestStream stream(input, rules_.limits);
  RequestStream::Serving serving(stream);
  for (std::size_t served = 0; served < rules_.keepAliveMax && !stream.AtEnd(); ++served) {
    stream.BeginRequest(RequestStream::Clock::time_point::max());
    bool closed = false;
    const bool replied = process_request(stream, served + 1 == rules_.keepAliveMax, closed, nullptr);
    if (!replied || closed || stream.ClosesAfterReply()) break;
  }
  return stream.Output();
}

}  // namespace localserver

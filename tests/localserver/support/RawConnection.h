#pragma once
// A plain TCP connection to the local server, for requests no HTTP client library would send:
// chunked or unsized bodies, thousands of headers, a byte at a time.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace localserver::test {

struct RawReply {
  int status = 0;
  std::string headers;
  nlohmann::json envelope;  // discarded when the body is not JSON
};

class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed or reset the connection.
  bool Send(std::string_view bytes);
  void ShutdownWrite();
  // One reply (status line, headers and a Content-Length body), or none when the connection
  // closes or the time runs out first.
  std::optional<RawReply> ReadReply(std::chrono::milliseconds timeout);
  // Whether the server closes the connection within the time; replies on the way are dropped.
  bool ClosedWithin(std::chrono::milliseconds timeout);

 private:
  // Receives more bytes into buffer_ until the deadline: false on close, reset or time-out.
  bool Receive(std::chrono::steady_clock::time_point deadline);
  int socket_ = -1;
  std::string buffer_;
};

// The request line and headers of a POST to `path` with these extra header lines.
std::string RequestHead(std::string_view path, std::string_view headerLines);

}  // namespace localserver::test

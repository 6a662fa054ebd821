// A request is held to its limits however it is framed: the body to 1 MiB whether sized,
// chunked, unsized or gzip-coded, the head to a number of header lines and bytes. Past a limit
// the server stops reading, refuses in the envelope and ends the connection.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "localserver/support/RawConnection.h"
#include "localserver/support/TestServer.h"

namespace localserver::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLog = "/v1/server/LOG_SYSTEM";
constexpr const char* kStatus = "/v1/server/GET_SERVER_STATUS";
constexpr std::size_t kLimit = 1 << 20;

// A LOG_SYSTEM body of exactly `size` bytes, so that a server without the limit would store it.
std::string LogOfSize(std::size_t size) {
  const std::string frame = R"({"logType":"t","logMessage":""})";
  return R"({"logType":"t","logMessage":")" + std::string(size - frame.size(), 'a') + R"("})";
}

std::string Chunked(std::string_view body, std::size_t chunkSize) {
  std::string framed;
  char line[32];
  for (std::size_t at = 0; at < body.size(); at += chunkSize) {
    const auto piece = body.substr(at, chunkSize);
    std::snprintf(line, sizeof line, "%zx\r\n", piece.size());
    framed.append(line).append(piece).append("\r\n");
  }
  return framed + "0\r\n\r\n";
}

std::string Gzip(std::string_view body) {
  std::string out;
  httplib::detail::gzip_compressor compressor;
  compressor.compress(body.data(), body.size(), true, [&](const char* data, std::size_t size) {
    out.append(data, size);
    return true;
  });
  return out;
}

enum class Framing { Chunked, Unsized, Gzip };

std::string Request(Framing framing, const std::string& body) {
  const char* json = "Content-Type: application/json\r\n";
  switch (framing) {
    case Framing::Chunked:
      return RequestHead(kLog, std::string(json) + "Transfer-Encoding: chunked\r\n") + Chunked(body, 16 << 10);
    case Framing::Unsized:
      return RequestHead(kLog, std::string(json) + "Connection: close\r\n") + body;
    case Framing::Gzip: {
      const std::string coded = Gzip(body);
      return RequestHead(kLog, std::string(json) + "Content-Encoding: gzip\r\nContent-Length: " +
                                   std::to_string(coded.size()) + "\r\n") +
             coded;
    }
  }
  return {};
}

TEST(RequestLimits, TheBodyLimitHoldsHoweverTheBodyIsSent) {
  TestServer server;
  const struct {
    const char* name;
    Framing framing;
    std::size_t size;
    int code;
  } cases[] = {
      {"chunked at the limit", Framing::Chunked, kLimit, 200},
      {"chunked over it", Framing::Chunked, kLimit + 1, 413},
      {"chunked, twice the limit", Framing::Chunked, 2 * kLimit, 413},
      {"unsized at the limit", Framing::Unsized, kLimit, 200},
      {"unsized over it", Framing::Unsized, kLimit + 1, 413},
      {"gzip, decoded at the limit", Framing::Gzip, kLimit, 200},
      {"gzip, decoded over it", Framing::Gzip, kLimit + 1, 413},
      {"gzip, decoded 64 times over", Framing::Gzip, 64 * kLimit, 413},
  };
  std::size_t stored = 0;
  for (const auto& c : cases) {
    RawConnection connection(server.Port());
    // Sent from a second thread: the server may stop reading long before the end.
    std::thread sender([&connection, request = Request(c.framing, LogOfSize(c.size)), &c] {
      connection.Send(request);
      if (c.framing == Framing::Unsized) connection.ShutdownWrite();
    });
    const auto reply = connection.ReadReply(10s);
    sender.join();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, 200) << c.name;
    EXPECT_EQ(reply->envelope["code"], c.code) << c.name;
    if (c.code == 200) {
      ++stored;
    } else {
      EXPECT_EQ(reply->envelope["message"], "Payload Too Large") << c.name;
      EXPECT_NE(reply->headers.find("Connection: close"), std::string::npos) << c.name;
    }
  }
  EXPECT_EQ(server.LogRows().size(), stored);
}

TEST(RequestLimits, AHundredMegabyteChunkedBodyIsCutOffNearTheLimit) {
  TestServer server;
  RawConnection connection(server.Port());
  std::atomic<std::size_t> sent = 0;
  std::thread sender([&] {
    if (!connection.Send(RequestHead(kLog, "Transfer-Encoding: chunked\r\n") + "6400000\r\n")) return;
    const std::string piece(64 << 10, 'a');
    // 100 MB in one chunk; stops as soon as the server has closed the connection.
    for (int i = 0; i < 1600 && connection.Send(piece); ++i) sent += piece.size();
  });
  const auto reply = connection.ReadReply(30s);
  sender.join();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->envelope["code"], 413);
  // The limit, what the server drains before closing, and the socket buffers on both sides.
  EXPECT_LT(sent.load(), std::size_t{40} << 20);
  EXPECT_TRUE(server.LogRows().empty());
}

std::string Headers(int count, std::size_t valueSize = 8) {
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines += "X-Filler-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
  return lines;
}

TEST(RequestLimits, TheHeadIsCappedInLinesAndBytes) {
  TestServer server;
  // RequestHead adds Host; each case adds Content-Length.
  const struct {
    const char* name;
    std::string headers;
    int code;
  } cases[] = {
      {"64 header lines", Headers(62), 200},
      {"65 header lines", Headers(63), 431},
      {"a million header lines", Headers(1'000'000), 431},
      {"32 KiB of headers", Headers(4, 8000), 200},
      {"over 32 KiB of headers", Headers(5, 8000), 431},
  };
  for (const auto& c : cases) {
    RawConnection connection(server.Port());
    std::thread sender([&] { connection.Send(RequestHead(kStatus, c.headers + "Content-Length: 0\r\n")); });
    const auto reply = connection.ReadReply(10s);
    sender.join();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->envelope["code"], c.code) << c.name;
    if (c.code == 431) {
      EXPECT_EQ(reply->envelope["message"], "Request Header Fields Too Large") << c.name;
      EXPECT_TRUE(connection.ClosedWithin(5s)) << c.name;
    }
  }
}

TEST(RequestLimits, ADeclaredLengthOverTheLimitIsReadPastAndTheConnectionKept) {
  TestServer server;
  RawConnection connection(server.Port());
  const std::string over = LogOfSize(kLimit + 1);
  ASSERT_TRUE(connection.Send(RequestHead(kLog, "Content-Length: " + std::to_string(over.size()) + "\r\n") + over));
  const auto refused = connection.ReadReply(10s);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->envelope["code"], 413);
  // The next request on the same connection is read from its own first byte.
  ASSERT_TRUE(connection.Send(RequestHead(kStatus, "Content-Length: 0\r\n")));
  const auto next = connection.ReadReply(10s);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->envelope["code"], 200);
}

TEST(RequestLimits, RequestBytesServedWithoutASocketGetTheSameAnswers) {
  TestServer server;
  const std::string status = RequestHead(kStatus, "Content-Length: 0\r\n");
  const std::string log = R"({"logType":"t","logMessage":"in memory"})";
  const std::string pipelined =
      status +
      RequestHead(kLog, "Content-Type: application/json\r\nContent-Length: " + std::to_string(log.size()) + "\r\n") +
      log;
  const struct {
    const char* name;
    std::string input;
    std::vector<int> codes;
  } cases[] = {
      {"one request", status, {200}},
      {"two pipelined requests", pipelined, {200, 200}},
      {"too many headers, then nothing more", RequestHead(kStatus, Headers(100)) + status, {431}},
      {"a chunked body over the limit", Request(Framing::Chunked, LogOfSize(kLimit + 1)), {413}},
      {"no request line", "", {}},
  };
  for (const auto& c : cases) {
    std::string output = server.Server().ServeBytes(c.input);
    std::vector<int> codes;
    for (std::size_t at; (at = output.find("\r\n\r\n")) != std::string::npos;) {
      ASSERT_EQ(output.rfind("HTTP/1.1 200 ", 0), 0u) << c.name;
      const auto length = std::stoul(output.substr(output.find("Content-Length: ") + 16));
      codes.push_back(nlohmann::json::parse(output.substr(at + 4, length))["code"]);
      output.erase(0, at + 4 + length);
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
  EXPECT_EQ(server.LogRows().size(), 1u);
}

}  // namespace
}  // namespace localserver::test

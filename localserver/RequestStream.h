#pragma once
// The bytes of one client connection as httplib reads them, held to the limits a request must
// keep: its line and headers have a byte and a line budget, its body a byte budget, and the whole
// request a deadline. httplib has none of these for header counts, chunked or unsized bodies and
// slow senders, so a client could otherwise grow the server without bound or hold a worker.
#include <httplib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace localserver {

struct RequestLimits {
  std::size_t headerBytes = 32 << 10;  // the request line and the headers together
  std::size_t headerCount = 64;
  std::size_t bodyBytes = 2 << 20;  // as sent, chunk framing and content coding included
};

class RequestStream : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // Why reading stopped before the request was whole.
  enum class Fault {
    None,
    Timeout,         // the request was not whole by its deadline
    HeaderTooLarge,  // too many header lines or bytes
    BodyTooLarge,    // more body bytes than the budget
  };

  explicit RequestStream(RequestLimits limits) : limits_(limits) {}

  // Starts counting the next request; reads fail once `deadline` has passed.
  void BeginRequest(Clock::time_point deadline);
  Fault RequestFault() const { return fault_; }
  // The reply is the last on this connection: what is left of the request was not read, so
  // the next bytes would not start a request.
  void CloseAfterReply() { closeAfterReply_ = true; }
  bool ClosesAfterReply() const { return closeAfterReply_ || fault_ != Fault::None; }
  // Bytes received but not yet handed to httplib (the start of a pipelined request).
  bool HasBuffered() const { return position_ < filled_; }

  bool is_readable() const override;
  ssize_t read(char* ptr, size_t size) override;

  // The stream being served on this thread, or null: lets the handlers tell why a read failed.
  static RequestStream* Current();

  // Makes `stream` the current one of this thread for its lifetime.
  class Serving {
   public:
    explicit Serving(RequestStream& stream);
    ~Serving();
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

   private:
    RequestStream* previous_;
  };

 protected:
  // Waits for bytes until the deadline: their count, 0 at the end of input, -1 for an error,
  // kTimedOut when the deadline passed first.
  virtual ssize_t Receive(char* buffer, std::size_t size, Clock::time_point deadline) = 0;
  static constexpr ssize_t kTimedOut = -2;
  // Whether bytes arrive before the deadline.
  virtual bool Readable() const = 0;
  Clock::time_point Deadline() const { return deadline_; }

 private:
  // How many of the next `size` buffered bytes may be handed on; sets the fault when none may.
  std::size_t Admit(std::size_t size);

  RequestLimits limits_;
  Clock::time_point deadline_ = Clock::time_point::max();
  Fault fault_ = Fault::None;
  bool closeAfterReply_ = false;

  bool inHead_ = true;
  std::size_t headBytes_ = 0;
  std::size_t lines_ = 0;
  std::size_t lineBytes_ = 0;
  char lastByte_ = 0;
  std::size_t bodyBytes_ = 0;

  char buffer_[16 << 10];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

// A connected TCP socket.
class SocketRequestStream final : public RequestStream {
 public:
  SocketRequestStream(int socket, RequestLimits limits, std::chrono::milliseconds writeTimeout)
      : RequestStream(limits), socket_(socket), writeTimeout_(writeTimeout) {}

  // Waits up to `timeout` for the next request to begin; false when the client closed, nothing
  // came, or `stopping` turned true meanwhile.
  template <class Stopping>
  bool WaitForRequest(std::chrono::milliseconds timeout, Stopping stopping);
  // Sends the end of the replies and reads what the client still sends, for a short while, so
  // that closing does not reset the connection before the client has read the last reply.
  void DrainForClose(std::size_t maxBytes, std::chrono::milliseconds maxTime);

  bool is_writable() const override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 protected:
  ssize_t Receive(char* buffer, std::size_t size, Clock::time_point deadline) override;
  bool Readable() const override;

 private:
  // Polls for `events` until the deadline: false when it passed first. A failed poll counts as
  // ready, so that the read or write that follows reports the error.
  bool WaitFor(short events, Clock::time_point deadline) const;
  int socket_;
  std::chrono::milliseconds writeTimeout_;
};

// Request bytes held in memory, the replies collected in a string: the request path without a
// socket, for the fuzzer.
class MemoryRequestStream final : public RequestStream {
 public:
  MemoryRequestStream(std::string_view input, RequestLimits limits) : RequestStream(limits), input_(input) {}
  const std::string& Output() const { return output_; }
  bool AtEnd() const { return input_.empty() && !HasBuffered(); }

  bool is_writable() const override { return true; }
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return INVALID_SOCKET; }

 protected:
  ssize_t Receive(char* buffer, std::size_t size, Clock::time_point deadline) override;
  bool Readable() const override { return !input_.empty(); }

 private:
  std::string_view input_;
  std::string output_;
};

template <class Stopping>
bool SocketRequestStream::WaitForRequest(std::chrono::milliseconds timeout, Stopping stopping) {
  if (HasBuffered()) return true;
  // In slices, so that a server stopping does not wait out every idle connection.
  const auto end = Clock::now() + timeout;
  while (!stopping()) {
    const auto now = Clock::now();
    if (now >= end) return false;
    if (WaitFor(POLLIN, std::min(end, now + std::chrono::milliseconds(50)))) return true;
  }
  return false;
}

}  // namespace localserver

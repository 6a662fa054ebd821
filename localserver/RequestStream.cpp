/*
 * Passes a connection's bytes to httplib through one buffer, counting them against the request's
 * head or body budget. BeginRequest resets the counts; each read then refills an empty buffer
 * through Receive and asks Admit how much may be handed on. A spent budget or a passed deadline
 * sets a fault that fails further reads until the next BeginRequest. The socket and memory streams
 * differ only in how they move bytes.
 */
#include "localserver/RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace localserver {

namespace {

// One pointer per thread, so workers serving different connections do not see each other's stream.
thread_local RequestStream* current = nullptr;

// For any other address family the ip becomes empty and the port keeps its value.
void IpAndPort(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// Reads errno, so call it directly after the failed call.
bool Retry() { return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

RequestStream* RequestStream::Current() { return current; }

// Remembers the outer stream, so nested Serving objects must end in reverse order on the same
// thread.
RequestStream::Serving::Serving(RequestStream& stream) : previous_(current) { current = &stream; }

RequestStream::Serving::~Serving() { current = previous_; }

// The buffer positions are not reset: bytes already received belong to this request.
void RequestStream::BeginRequest(Clock::time_point deadline) {
  deadline_ = deadline;
  fault_ = Fault::None;
  closeAfterReply_ = false;
  inHead_ = true;
  headBytes_ = 0;
  lines_ = 0;
  lineBytes_ = 0;
  lastByte_ = 0;
  bodyBytes_ = 0;
}

bool RequestStream::is_readable() const { return HasBuffered() || (fault_ == Fault::None && Readable()); }

ssize_t RequestStream::read(char* ptr, size_t size) {
  if (fault_ != Fault::None) return -1;
  if (size == 0) return 0;
  if (position_ == filled_) {
    // One deadline for all the waits of a request: a client sending a byte now and then would
    // never let a time-out per wait run out.
    const ssize_t got = Receive(buffer_, sizeof buffer_, deadline_);
    if (got == kTimedOut) {
      fault_ = Fault::Timeout;
      return -1;
    }
    // End of input and socket errors set no fault.
    if (got <= 0) return got;
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
  }
  const std::size_t admitted = Admit(std::min(size, filled_ - position_));
  // At least one byte was offered, so 0 means Admit set a fault; returning 0 would look like the
  // end of input.
  if (admitted == 0) return -1;
  std::memcpy(ptr, buffer_ + position_, admitted);
  position_ += admitted;
  return static_cast<ssize_t>(admitted);
}

std::size_t RequestStream::Admit(std::size_t size) {
  if (!inHead_) {
    // Sizes are cut to the room left, so this cannot wrap. With a budget of 10 and 8 used, a read
    // of 5 gets 2 and the next one fails.
    const std::size_t room = limits_.bodyBytes - bodyBytes_;
    if (room == 0) {
      fault_ = Fault::BodyTooLarge;
      return 0;
    }
    size = std::min(size, room);
    bodyBytes_ += size;
    return size;
  }
  // httplib ends the headers at the first line that is only CRLF after the request line; the
  // body is counted from there on.
  const char* bytes = buffer_ + position_;
  for (std::size_t i = 0; i < size; ++i) {
    if (++headBytes_ > limits_.headerBytes) {
      fault_ = Fault::HeaderTooLarge;
      return 0;
    }
    const char byte = bytes[i];
    if (byte == '\n') {
      // The line state lives in members, so a CRLF split across two reads is still recognised.
      const bool blank = lineBytes_ == 1 && lastByte_ == '\r';
      lineBytes_ = 0;
      if (blank && lines_ > 0) {
        inHead_ = false;
        // Stops right after the blank line: if it ends at index 59 of 100 bytes, 60 are handed on
        // and the other 40 count as body.
        return i + 1;
      }
      // The extra one is the request line: 64 headers make 65 lines, and the 66th sets the fault.
      if (++lines_ > limits_.headerCount + 1) {
        fault_ = Fault::HeaderTooLarge;
        return 0;
      }
    } else {
      ++lineBytes_;
    }
    lastByte_ = byte;
  }
  return size;
}

bool SocketRequestStream::WaitFor(short events, Clock::time_point deadline) const {
  while (true) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Rounds up, because 0.3 ms cut to 0 would make poll return at once and the loop spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd entry{socket_, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;
  }
}

bool SocketRequestStream::Readable() const { return WaitFor(POLLIN, Deadline()); }

ssize_t SocketRequestStream::Receive(char* buffer, std::size_t size, Clock::time_point deadline) {
  while (true) {
    if (!WaitFor(POLLIN, deadline)) return kTimedOut;
    // Poll can report ready with nothing to read; without MSG_DONTWAIT recv could then block past
    // the deadline.
    const ssize_t got = ::recv(socket_, buffer, size, MSG_DONTWAIT);
    if (got >= 0) return got;
    if (!Retry()) return -1;
  }
}

bool SocketRequestStream::is_writable() const { return WaitFor(POLLOUT, Clock::now() + writeTimeout_); }

ssize_t SocketRequestStream::write(const char* ptr, size_t size) {
  // One deadline covers all partial sends. On -1, part of the data may already have gone out.
  const auto deadline = Clock::now() + writeTimeout_;
  std::size_t sent = 0;
  while (sent < size) {
    if (!WaitFor(POLLOUT, deadline)) return -1;
    const ssize_t wrote = ::send(socket_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote < 0) {
      if (Retry()) continue;
      return -1;
    }
    sent += static_cast<std::size_t>(wrote);
  }
  return static_cast<ssize_t>(size);
}

void SocketRequestStream::DrainForClose(std::size_t maxBytes, std::chrono::milliseconds maxTime) {
  ::shutdown(socket_, SHUT_WR);
  const auto end = Clock::now() + maxTime;
  char sink[16 << 10];
  std::size_t drained = 0;
  // The byte limit is checked between reads, so the last one may pass it.
  while (drained < maxBytes && WaitFor(POLLIN, end)) {
    const ssize_t got = ::recv(socket_, sink, sizeof sink, MSG_DONTWAIT);
    if (got == 0) return;
    if (got < 0) {
      if (Retry()) continue;
      return;
    }
    drained += static_cast<std::size_t>(got);
  }
}

// If the lookup fails, ip and port stay as the caller set them.
void SocketRequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) IpAndPort(address, ip, port);
}

void SocketRequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) IpAndPort(address, ip, port);
}

// Only the view moves forward, so the caller's bytes must outlive the stream.
ssize_t MemoryRequestStream::Receive(char* buffer, std::size_t size, Clock::time_point) {
  const std::size_t count = std::min(size, input_.size());
  if (count == 0) return 0;
  std::memcpy(buffer, input_.data(), count);
  input_.remove_prefix(count);
  return static_cast<ssize_t>(count);
}

ssize_t MemoryRequestStream::write(const char* ptr, size_t size) {
  output_.append(ptr, size);
  return static_cast<ssize_t>(size);
}

void MemoryRequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = "127.0.0.1";
  port = 0;
}

void MemoryRequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = "127.0.0.1";
  port = 0;
}

}  // namespace localserver

#include "core/SafeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace safefile {

namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

std::error_code CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return LastError();
  // mkostemp creates the name with O_EXCL, so nothing planted can stand in for it.
  std::string temp = to.string() + ".XXXXXX";
  Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) return LastError();
  auto fail = [&temp](std::error_code ec) {
    ::unlink(temp.c_str());
    return ec;
  };
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(LastError());
    if (got == 0) break;
    if (!WriteAll(out.fd, buffer.data(), static_cast<std::size_t>(got))) return fail(LastError());
  }
  // Flushed before the rename, so a crash never leaves a short file under the real name.
  if (::fsync(out.fd) != 0) return fail(LastError());
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) return fail(LastError());
  if (::rename(temp.c_str(), to.c_str()) != 0) return fail(LastError());
  return {};
}

}  // namespace safefile

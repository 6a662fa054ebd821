/*
 * Builds a short link from the target's digest, hands it to the completion on a new thread, and
 * keeps a join step in joins_ until the destructor waits for it.
 */
#include "platform/services/InviteLinks.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/Log.h"

namespace pf {

namespace {

// FNV-1a: a stable digest, so one target always gives the same link.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  // Reading bytes as unsigned keeps values above 127 from sign-extending into the upper bits.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

DesktopInviteLinks::~DesktopInviteLinks() {
  std::vector<std::function<void()>> joins;
  {
    std::lock_guard lock(mutex_);
    joins.swap(joins_);
  }
  // Joining outside the lock lets a completion that needs mutex_ finish instead of deadlocking.
  for (auto& join : joins) join();
}

std::string DesktopInviteLinks::ShortLinkFor(const InviteLinkDescription& link) {
  // Sixteen hex digits and the terminator; a digest of 0xab gives 00000000000000ab.
  char code[17];
  std::snprintf(code, sizeof code, "%016llx", static_cast<unsigned long long>(Digest(link.target)));
  return link.linkDomain + "/" + code;
}

void DesktopInviteLinks::RequestShortLink(const InviteLinkDescription& link, Completion done) {
  auto worker =
      std::make_shared<std::thread>([shortLink = ShortLinkFor(link), done = std::move(done)] { done(shortLink); });
  std::lock_guard lock(mutex_);
  joins_.push_back([worker] {
    if (worker->joinable()) worker->join();
  });
}

void DesktopInviteLinks::Share(const std::string& subject, const std::string& text) {
  debuglog::Write(LogLevel::Info, "share: " + subject + " " + text + " (copied to the clipboard)");
  if (copy_) copy_(text);
}

}  // namespace pf

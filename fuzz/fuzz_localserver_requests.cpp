// Request bytes from any client: whatever arrives, the local server must answer with well-formed
// replies, each HTTP 200 with the envelope (the storage routes keep their own statuses), and
// never crash, leak or run into undefined behaviour. "$TOKEN" in the input stands for a valid
// session token, so that player operations are reached too.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "localserver/LocalServer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Fixture {
  std::filesystem::path folder;
  localserver::LocalServer* server = nullptr;
  std::string token;
};

// Built once and never destroyed, so the folder is still known when the process exits.
Fixture& Get() {
  static Fixture* fixture = [] {
    auto* f = new Fixture;
    // Memory-backed when there is one: every request commits a transaction.
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fuzz-localserver-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    f->folder = pattern;
    localserver::LocalServer::Options options;
    options.dbPath = (f->folder / "fuzz.db").string();
    f->server = new localserver::LocalServer(options);
    f->server->Open();
    f->token = f->server->IssueSession("P-fuzz");
    std::atexit([] { std::filesystem::remove_all(Get().folder); });
    return f;
  }();
  return *fixture;
}

// One reply at the start of `out`: checks it and removes it; false when `out` holds no reply.
bool TakeReply(std::string& out) {
  const auto headEnd = out.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  const std::string head = out.substr(0, headEnd + 2);
  Check(head.starts_with("HTTP/1.1 200 "));
  const auto field = head.find("\r\nContent-Length: ");
  Check(field != std::string::npos);
  const std::size_t length = std::stoul(head.substr(field + 18));
  Check(out.size() >= headEnd + 4 + length);
  auto envelope = nlohmann::json::parse(out.substr(headEnd + 4, length), nullptr, false);
  out.erase(0, headEnd + 4 + length);
  Check(envelope.is_object());
  Check(envelope["code"].is_number_integer() && envelope["message"].is_string() &&
        envelope["originalUrl"].is_string() && envelope["utcTime"].is_number_integer());
  Check(envelope["code"] == 200 || !envelope.contains("data"));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fixture& fixture = Get();
  std::string input(reinterpret_cast<const char*>(data), size);
  for (std::size_t at; (at = input.find("$TOKEN")) != std::string::npos;) input.replace(at, 6, fixture.token);

  std::string out = fixture.server->ServeBytes(input);
  // Replies to HEAD have no body, and the storage routes keep their own statuses: with either
  // in the input, only the start of the reply is checked.
  if (input.find("HEAD") != std::string::npos || input.find("/storage/") != std::string::npos) {
    Check(out.empty() || out.starts_with("HTTP/1.1 "));
    return 0;
  }
  while (TakeReply(out)) {
  }
  Check(out.empty());
  return 0;
}

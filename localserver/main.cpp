// tavix-localserver: runs the local game server until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include <pthread.h>

#include "localserver/LocalServer.h"
#include "localserver/ServerConfig.h"

namespace {

int Usage(const char* program) {
  std::cerr << "usage: " << program << " [--port N] [--db FILE] [--set KEY=VALUE]...\n"
            << "  --port N         port on 127.0.0.1 (default 0: pick a free one)\n"
            << "  --db FILE        SQLite file, created when missing (default localserver.db)\n"
            << "  --set KEY=VALUE  store a server setting; keys:";
  for (const auto& [key, value] : localserver::ServerConfig::Defaults()) {
    std::cerr << " " << key;
  }
  std::cerr << "\n";
  return 2;
}

bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  localserver::LocalServer::Options options;
  options.dbPath = "localserver.db";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      if (!ParsePort(argv[++i], options.port)) return Usage(argv[0]);
    } else if (arg == "--db" && hasValue) {
      options.dbPath = argv[++i];
    } else if (arg == "--set" && hasValue) {
      const std::string_view setting = argv[++i];
      const auto equals = setting.find('=');
      if (equals == std::string_view::npos || !localserver::ServerConfig::IsKnownKey(setting.substr(0, equals))) {
        return Usage(argv[0]);
      }
      options.config[std::string(setting.substr(0, equals))] = std::string(setting.substr(equals + 1));
    } else {
      return Usage(argv[0]);
    }
  }

  // Blocked before any thread starts, so only sigwait below sees these signals.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  localserver::LocalServer server(options);
  try {
    server.Start();
  } catch (const std::exception& error) {
    std::cerr << "tavix-localserver: " << error.what() << "\n";
    return 1;
  }
  std::cout << "listening on 127.0.0.1:" << server.Port() << std::endl;

  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}

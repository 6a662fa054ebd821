#pragma once
// The frame around a user-facing request: busy flag and button lock on construction, both
// released exactly once by Release() or, when the routine or task is dropped mid-request, by
// the destructor, so a failed or abandoned request never leaves them set.
#include "platform/Ref.h"

class ServerManager;

class ServerRequestFrame {
 public:
  ServerRequestFrame(ServerManager& manager, bool busy, bool lock);
  ~ServerRequestFrame();
  ServerRequestFrame(const ServerRequestFrame&) = delete;
  ServerRequestFrame& operator=(const ServerRequestFrame&) = delete;

  void Release();

 private:
  pf::Ref<ServerManager> manager_;
  bool busy_;
  bool lock_;
  bool released_ = false;
};

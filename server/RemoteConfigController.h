#pragma once
// The four server base URLs as the remote configuration gave them; unset until it has been read
// (ServerManager::RemoteConfigFlow), once per run.
#include <optional>
#include <string>

#include "core/Singleton.h"

class RemoteConfigController : public PersistentSingleton<RemoteConfigController> {
 public:
  static inline std::optional<std::string> localServerUrl;
  static inline std::optional<std::string> devServerUrl;
  static inline std::optional<std::string> iosReviewServerUrl;
  static inline std::optional<std::string> productionServerUrl;

  // Back to unset, for a new run in the same process (tests).
  static void Clear() {
    localServerUrl.reset();
    devServerUrl.reset();
    iosReviewServerUrl.reset();
    productionServerUrl.reset();
  }
};

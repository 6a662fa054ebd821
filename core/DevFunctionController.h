#pragma once
// Keeps the developer panel for the whole run in development builds and removes it otherwise.
#include "core/ExtensionMethods.h"
#include "platform/GameObject.h"

class DevFunctionController : public pf::Component {
 public:
  // From the build flag; tests turn it on to see a development build.
  static inline bool isDev = ExtensionMethods::IsDev;

  void Start() override;
};

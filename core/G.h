#pragma once
// The global object, made once when the program loads: keeps the application running in the
// background and the screen awake, and lives to the end of the run.
#include <string_view>

#include "platform/GameObject.h"

class G : public pf::Component {
 public:
  static constexpr std::string_view kResourcePath = "Global";

  // The one instance, or nullptr before Initialize.
  static G* instance() { return instance_.Get(); }

  // The run-at-load step: `engine.OnBoot(&G::Initialize)`. A second call changes nothing.
  static void Initialize();

  // The default "Global" resource, used when the game registered none: a root with this
  // component.
  static pf::GameObject& BuildPrefab(pf::GameObject& parent);

 private:
  static inline pf::Ref<G> instance_;
};

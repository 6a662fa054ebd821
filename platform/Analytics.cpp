#include "platform/Analytics.h"

#include "platform/Engine.h"

namespace pf {
namespace {
RecordingAnalytics& Unbound() {
  static RecordingAnalytics recording;
  return recording;
}
}  // namespace

Analytics& Analytics::Current() { return Engine::HasCurrent() ? Engine::Current().analytics() : Unbound(); }

void Analytics::Set(Analytics* service) {
  if (Engine::HasCurrent()) Engine::Current().services().analytics = service;
}

}  // namespace pf

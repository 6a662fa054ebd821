#include "platform/Analytics.h"

namespace pf {
namespace {
RecordingAnalytics& Fallback() {
  static RecordingAnalytics recording;
  return recording;
}
Analytics* g_service = nullptr;
}  // namespace

Analytics& Analytics::Current() { return g_service ? *g_service : Fallback(); }
void Analytics::Set(Analytics* service) { g_service = service; }

}  // namespace pf

#include "platform/Task.h"

#include <string>

#include "platform/Log.h"

namespace pf::detail {

void ReportUnobserved(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    debuglog::Write(LogLevel::Error, std::string("a task nobody awaited failed: ") + ex.what());
  } catch (...) {
    debuglog::Write(LogLevel::Error, "a task nobody awaited failed");
  }
}

}  // namespace pf::detail

#pragma once
// Shared helpers of the table tests: a text lookup over a small dictionary, and the log capture
// of tests/support/LogCapture.h under its old name.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "server/TableParsers.h"
#include "support/LogCapture.h"

namespace tabletest {

inline gamedata::TextLookup LookupOver(std::map<std::string, std::string> texts) {
  return [texts = std::move(texts)](const std::string& id) -> std::optional<std::string> {
    auto it = texts.find(id);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
}

using tavix::test::LogCapture;

}  // namespace tabletest

#pragma once
// A faster JSON reader for large replies; same results as nlohmann::json::parse.
#include <string_view>

#include <nlohmann/json.hpp>

// Parses `text` as nlohmann::json::parse(first, last, nullptr, false) would, value for value and
// kind for kind; a discarded value on any error. Texts the fast reader cannot take, or might read
// differently, go to nlohmann's own parser.
nlohmann::json ParseJsonFast(std::string_view text);

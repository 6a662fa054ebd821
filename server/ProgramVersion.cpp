/*
 * Turns dotted version text into three integers and orders them by size; text that does not fit
 * gives no version at all.
 */
#include "server/ProgramVersion.h"

#include <charconv>
#include <tuple>
#include <vector>

std::optional<ProgramVersion> ProgramVersion::Parse(std::string_view text) {
  std::vector<int> parts;
  for (;;) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    int value = 0;
    // Digits only: no sign, no blank, no empty part.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars reports a part too large for int as an error, so "1.0.2147483648" gives none.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (parts.size() < 3) return std::nullopt;
  return ProgramVersion{parts[0], parts[1], parts[2]};
}

bool ProgramVersion::IsNewerThan(const ProgramVersion& other) const {
  // 1.10.0 is newer than 1.9.5, since 10 > 9 decides before build counts.
  return std::tie(major, minor, build) > std::tie(other.major, other.minor, other.build);
}

std::string ProgramVersion::ToString() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

#pragma once
// A program version as the version check reads it: three or more numeric parts,
// major.minor.build; parts after the third are read but never compared.
#include <optional>
#include <string>
#include <string_view>

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int build = 0;

  // None unless the text is three or more dot-separated decimal parts (0 to 2^31-1).
  static std::optional<ProgramVersion> Parse(std::string_view text);
  // Major, then minor, then build.
  bool IsNewerThan(const ProgramVersion& other) const;
  std::string ToString() const;
};

#pragma once
// Writing into the data folder without trusting what already sits at the target's name.
#include <filesystem>
#include <system_error>

namespace safefile {

// Copies `from` to `to` through a new file of a unique name in `to`'s folder, renamed into place
// when complete: whatever is at `to` (a file, a planted link) is replaced, never written through,
// and a failed copy leaves it as it was. Empty on success.
std::error_code CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace safefile

// The game-data archive is downloaded: any bytes must unpack into exactly the 27 tables or be
// refused with nothing left behind, and nothing may be written outside the data folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "server/ArchiveUnpacker.h"
#include "server/TableKeys.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

// <work>/archive.zip is the input; <work>/data/ is the data folder.
const fs::path& Work() {
  static const fs::path* work = [] {
    // Memory-backed when there is one: a good archive writes and syncs 27 files.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fuzz-archive-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    std::atexit([] { fs::remove_all(Work()); });
    return new fs::path(pattern);
  }();
  return *work;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& work = Work();
  const fs::path archive = work / "archive.zip";
  const fs::path folder = work / "data";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Small caps, so that the size checks are reached with small inputs.
  const ArchiveUnpacker unpacker(ArchiveUnpacker::Limits{64 << 10, 256 << 10});
  const auto result = unpacker.Unpack(archive, folder);

  std::set<std::string> expected;
  if (result.Ok()) {
    for (const auto& key : TableKeys) expected.insert(std::string(key.key) + ".TXT");
    for (const auto& name : expected) Check(fs::is_regular_file(fs::symlink_status(folder / name)));
  }
  Check(Names(folder) == expected);
  // Nothing beside the folder; a refusal may come before the folder is made.
  const auto besides = Names(work);
  Check(besides == std::set<std::string>{"archive.zip", "data"} ||
        (!result.Ok() && besides == std::set<std::string>{"archive.zip"}));
  fs::remove_all(folder);
  return 0;
}
